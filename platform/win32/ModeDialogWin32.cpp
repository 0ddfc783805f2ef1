// The display-mode list and the modal dialog, built from a template in memory
// so the executable needs no resource file.
#include "platform/Platform.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace platform {
namespace {

// Atoms of the predefined button, static and combo-box classes; each item writes one after a
// 0xFFFF word instead of a class name.
constexpr WORD ButtonClass = 0x0080;
constexpr WORD StaticClass = 0x0082;
constexpr WORD ComboBoxClass = 0x0085;
constexpr WORD LabelId = 101;
constexpr WORD ModeListId = 100;

// A dialog template is a run of 16-bit words; items start on 32-bit boundaries.
class DialogTemplate {
public:
    // The itemCount passed here must equal the number of AddItem calls, since the system reads
    // exactly that many items after the header.
    DialogTemplate(DWORD style, WORD itemCount, short x, short y, short cx, short cy, const char* title) {
        AppendDoubleWord(style);
        AppendDoubleWord(0);  // extended style
        words.push_back(itemCount);
        AppendPlace(x, y, cx, cy);
        words.push_back(0);  // no menu
        words.push_back(0);  // default dialog class
        AppendText(title);
    }

    void AddItem(DWORD style, short x, short y, short cx, short cy, WORD id, WORD windowClass, const char* text) {
        // Each word is 2 bytes, so an odd count leaves the next item off a 4-byte boundary. The
        // header of "Choose!" is 2+2+1+4+1+1+8 = 19 words, so one pad word comes before the first
        // item.
        if (words.size() % 2 != 0) words.push_back(0);
        AppendDoubleWord(style);
        AppendDoubleWord(0);  // extended style
        AppendPlace(x, y, cx, cy);
        words.push_back(id);
        // The 0xFFFF word marks the next word as a class atom rather than a class name.
        words.push_back(0xFFFF);  // a predefined class by its atom
        words.push_back(windowClass);
        AppendText(text);
        words.push_back(0);  // no creation data
    }

    // The pointer stays valid only while this object lives and no more words are added.
    const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(words.data()); }

private:
    void AppendDoubleWord(DWORD value) {
        words.push_back(LOWORD(value));
        words.push_back(HIWORD(value));
    }
    void AppendPlace(short x, short y, short cx, short cy) {
        for (short value : {x, y, cx, cy}) words.push_back(static_cast<WORD>(value));
    }
    // Each byte becomes one UTF-16 word, so only ASCII text keeps its meaning; bytes above 127
    // turn into Latin-1 code points.
    void AppendText(const char* text) {
        for (; *text != '\0'; ++text) words.push_back(static_cast<WORD>(static_cast<unsigned char>(*text)));
        words.push_back(0);
    }

    // Heap storage is aligned well beyond the 32 bits the template needs.
    std::vector<WORD> words;
};

// The dialog procedure gets no parameter (the last argument is 0), so the caller's list and
// selection reach it through these pointers, which are set only while RunModeDialog runs.
const std::vector<std::string>* dialogLines = nullptr;
int* dialogSelection = nullptr;

INT_PTR CALLBACK ModeDialogProc(HWND dialog, UINT messageId, WPARAM wParam, LPARAM) {
    if (messageId == WM_INITDIALOG) {
        for (const std::string& line : *dialogLines)
            SendDlgItemMessageA(dialog, ModeListId, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
        // A negative selection leaves the combo box with no line chosen.
        if (*dialogSelection >= 0) SendDlgItemMessageA(dialog, ModeListId, CB_SETCURSEL, *dialogSelection, 0);
        return TRUE;
    }
    if (messageId == WM_COMMAND) {
        switch (LOWORD(wParam)) {
        case IDOK: {
            LRESULT chosen = SendDlgItemMessageA(dialog, ModeListId, CB_GETCURSEL, 0, 0);
            // With no line selected there is no mode to take: the dialog stays.
            if (chosen == CB_ERR || chosen < 0 || static_cast<size_t>(chosen) >= dialogLines->size()) break;
            *dialogSelection = static_cast<int>(chosen);
            // A result of 1 is read as Confirmed and 0 as Cancelled; the selection is written only
            // on this path.
            EndDialog(dialog, 1);
            break;
        }
        // The system also sends IDCANCEL for the Esc key and the close box.
        case IDCANCEL:
            EndDialog(dialog, 0);
            break;
        default:
            break;
        }
    }
    return FALSE;
}

}  // namespace

// Modes are counted from index 0 on the current display device; the call is false past the last
// one, so a caller walks the indices until it fails.
bool GetDisplayMode(uint32_t index, DisplayMode& mode) {
    DEVMODEA record = {};
    record.dmSize = sizeof(DEVMODEA);
    if (!EnumDisplaySettingsA(nullptr, index, &record)) return false;
    mode = {static_cast<int32_t>(record.dmPelsWidth), static_cast<int32_t>(record.dmPelsHeight),
            static_cast<int32_t>(record.dmBitsPerPel)};
    return true;
}


// `selected` goes in as the line to preselect (negative for none) and comes back changed only when
// the user confirms.
DialogResult RunModeDialog(const std::vector<std::string>& lines, int& selected) {
    DialogTemplate dialog(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER, 4, 0, 0, 100, 50,
                          "Choose!");
    dialog.AddItem(WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, 5, 30, 40, 15, IDOK, ButtonClass, "Go!");
    dialog.AddItem(WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 55, 30, 40, 15, IDCANCEL, ButtonClass, "Argh.");
    dialog.AddItem(WS_CHILD | WS_VISIBLE | SS_CENTER, 5, 5, 90, 10, LabelId, StaticClass, "FullHD reccomended(!)");
    dialog.AddItem(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST, 5, 15, 90, 40, ModeListId,
                   ComboBoxClass, "");

    dialogLines = &lines;
    dialogSelection = &selected;
    // The dialog has no owner window and runs its own modal loop until EndDialog is called; -1
    // means it could not be created.
    INT_PTR result = DialogBoxIndirectParamA(nullptr, dialog.Get(), nullptr, ModeDialogProc, 0);
    dialogLines = nullptr;
    dialogSelection = nullptr;
    if (result == -1) return DialogResult::Failed;
    return result == 0 ? DialogResult::Cancelled : DialogResult::Confirmed;
}

}  // namespace platform
