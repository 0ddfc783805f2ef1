# The release's one version number: the player's archives are named by it and
# every tool's --version prints it. Read by the top-level project and by the
# build-time tools' stand-alone builds, so it lives in a file of its own.
set(ZELVANE_VERSION 0.1.0)
# The year the release's text gives with the team's name.
set(ZELVANE_YEAR 2026)
