# Prints the notice a Debian copyright file (the machine-readable format)
# gives for one of its Files paragraphs: its Copyright lines, then the text
# of its licence, from the paragraph itself or from the file's stand-alone
# License paragraph of that name (`license` picks one of "A or B").
#   awk -v files=PATTERN [-v license=NAME] -f copyright_notice.awk COPYRIGHT_FILE
# Exits 1 when the file has no such paragraph or licence text.
BEGIN { RS = ""; FS = "\n" }

{ paragraphs[NR] = $0 }

# field(paragraph, name): the field's lines, the first without "Name: ".
function field(paragraph, name,    lines, count, i, value, inside) {
  count = split(paragraph, lines, "\n")
  value = ""
  inside = 0
  for (i = 1; i <= count; ++i) {
    if (lines[i] ~ /^[^ \t]/) {
      inside = index(lines[i], name ":") == 1
      if (inside) value = substr(lines[i], length(name) + 2)
    } else if (inside) {
      value = value "\n" lines[i]
    }
  }
  return value
}

function trim(text) { gsub(/^[ \t]+|[ \t]+$/, "", text); return text }

# The continuation lines of a field as text: one space off, " ." blank.
function body(value,    lines, count, i, text, line) {
  count = split(value, lines, "\n")
  text = ""
  for (i = 2; i <= count; ++i) {
    line = lines[i]
    sub(/^[ \t]/, "", line)
    if (line == ".") line = ""
    text = text line "\n"
  }
  return text
}

END {
  for (p = 1; p <= NR; ++p) {
    split(field(paragraphs[p], "Files"), names, /[ \t\n]+/)
    for (n in names) if (names[n] == files) found = p
  }
  if (!found) { print "no Files paragraph for " files > "/dev/stderr"; exit 1 }
  licence = field(paragraphs[found], "License")
  name = trim(licence)
  sub(/\n.*/, "", name)
  if (license != "") name = license
  text = body(licence)
  if (text == "" || license != "") {
    for (p = 1; p <= NR; ++p)
      if (field(paragraphs[p], "Files") == "" && index(tolower(trim(field(paragraphs[p], "License"))), tolower(name) "\n") == 1)
        text = body(field(paragraphs[p], "License"))
  }
  if (text == "") { print "no licence text for " name > "/dev/stderr"; exit 1 }
  count = split(field(paragraphs[found], "Copyright"), holders, "\n")
  for (i = 1; i <= count; ++i) if (trim(holders[i]) != "") print "Copyright " trim(holders[i])
  print ""
  printf "%s", text
}
