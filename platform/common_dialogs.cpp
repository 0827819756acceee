// The common dialogs: Open and Save As on QFileDialog (the filter pairs become name filters,
// the default extension a default suffix, the overwrite prompt Qt's), and Print on QPrintDialog
// (from the printing plugin, loaded here on first use), whose printer becomes a printer device
// context. Each runs inside the program's loop with its
// owner disabled. What is asked goes through the dialog host; the checks of the request and the
// filling of the answer stay here.
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <memory>

#include "platform/dialog_host_internal.h"
#include "platform/gdi_internal.h"
#include "platform/message_loop_internal.h"
#include "platform/plugins/print_plugin_internal.h"
#include "platform/printing_internal.h"
#include "platform/text_internal.h"

using namespace platform_internal;

namespace {

// The one error code is shared by the file dialogs and PrintDlg, so a later call to either
// replaces what an earlier one left.
struct CommonDialogService {
  DWORD lastError = 0;  // for CommDlgExtendedError
};

CommonDialogService& CommonDialogs() {
  static CommonDialogService service;
  return service;
}
constexpr DWORD FNERR_BUFFERTOOSMALL = 0x3003;
constexpr DWORD PDERR_LOADDRVFAILURE = 0x1003;
constexpr DWORD PDERR_PRINTERNOTFOUND = 0x100B;

// "Desc\0*.fin\0All\0*.*\0\0" to Qt filters "Desc (*.fin)". The dialog shows each description
// as it is written (the patterns hidden) and matches the patterns without regard to case.
QStringList Filters(const char* filter) {
  QStringList out;
  if (!filter) return out;
  const char* p = filter;
  while (*p) {
    std::string description = p;
    // Steps over the text and its zero byte: "Desc" has four characters, so the patterns start at
    // offset 5.
    p += description.size() + 1;
    std::string patterns = p;
    p += patterns.size() + 1;
    QStringList globs;
    // Qt separates patterns with spaces where the request uses semicolons, so "*.fin; *.txt"
    // becomes "*.fin *.txt"; trimming drops the blank after the semicolon.
    for (const QString& g : QString::fromLocal8Bit(patterns.c_str()).split(';', Qt::SkipEmptyParts))
      globs << g.trimmed();
    out << QString("%1 (%2)").arg(ToUnicode(description.c_str(), -1, ANSI_CHARSET),
                                  globs.join(' '));
    if (!*p) break;
  }
  return out;
}

BOOL FileDialog(OPENFILENAME* ofn, bool save) {
  // Cleared before anything can return, so that a Cancel reads as 0 and not as the error of an
  // earlier dialog.
  CommonDialogs().lastError = 0;
  if (!ofn || !ofn->lpstrFile || ofn->nMaxFile == 0) return FALSE;
  std::string chosen;
  if (!CurrentDialogHost().chooseFile(ofn, save, &chosen) || chosen.empty()) return FALSE;
  QFileInfo info(QString::fromLocal8Bit(chosen.c_str()));
  // The path comes from whichever dialog host is current, so the extension is added here if it
  // still lacks one: "plan" with "fin" becomes "plan.fin". This precedes the size check, which
  // must count the added characters.
  if (ofn->lpstrDefExt && *ofn->lpstrDefExt && info.suffix().isEmpty()) {
    chosen += std::string(".") + ofn->lpstrDefExt;
  }
  // The terminating zero needs a place too: with nMaxFile 128, a path of 127 characters fits and
  // one of 128 fails, leaving lpstrFile untouched.
  if (chosen.size() + 1 > ofn->nMaxFile) {
    CommonDialogs().lastError = FNERR_BUFFERTOOSMALL;
    return FALSE;
  }
  memcpy(ofn->lpstrFile, chosen.c_str(), chosen.size() + 1);
  // For "/home/u/plan.fin" the last slash is at 7, so nFileOffset is 8; the dot at 12 makes
  // nFileExtension 13. A dot in a directory name, or one that starts the file name, does not count
  // as an extension and gives 0.
  size_t slash = chosen.rfind('/');
  size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  ofn->nFileOffset = static_cast<WORD>(nameStart);
  size_t dot = chosen.rfind('.');
  ofn->nFileExtension =
      static_cast<WORD>(dot != std::string::npos && dot > nameStart ? dot + 1 : 0);
  if (ofn->lpstrFileTitle && ofn->nMaxFileTitle > 0) {
    // A title that is too long is cut to fit and still ended by a zero; unlike the full path, it
    // does not fail the call.
    snprintf(ofn->lpstrFileTitle, ofn->nMaxFileTitle, "%s", chosen.c_str() + nameStart);
  }
  return TRUE;
}

// Packs the header and three zero-ended texts into one block that the caller of PrintDlg frees.
// After the 8-byte header, "qt" starts at 8, "PDF" at 11 and the port at 15.
HGLOBAL DevNames(const std::string& driver, const std::string& device, const std::string& port) {
  size_t size = sizeof(DEVNAMES) + driver.size() + device.size() + port.size() + 3;
  // GHND asks for zeroed memory, so wDefault, which is not set below, stays 0.
  HGLOBAL block = GlobalAlloc(GHND, static_cast<DWORD>(size));
  auto* names = static_cast<DEVNAMES*>(GlobalLock(block));
  if (!names) return block;
  char* base = reinterpret_cast<char*>(names);
  size_t at = sizeof(DEVNAMES);
  auto put = [&](const std::string& s, WORD* offset) {
    *offset = static_cast<WORD>(at);
    memcpy(base + at, s.c_str(), s.size() + 1);
    at += s.size() + 1;
  };
  put(driver, &names->wDriverOffset);
  put(device, &names->wDeviceOffset);
  put(port, &names->wOutputOffset);
  GlobalUnlock(block);
  return block;
}

// One of the plugin's texts of a printer (its name, its output file).
std::string PrinterText(size_t (*get)(QPaintDevice*, char*, size_t), QPaintDevice* printer) {
  // The first call, without a buffer, yields the length; the second fills the text. The size
  // passed then is one more, for the zero that std::string already has room for.
  std::string text(get(printer, nullptr, 0), '\0');
  get(printer, text.data(), text.size() + 1);
  return text;
}

}  // namespace

BOOL GetOpenFileName(OPENFILENAME* ofn) {
  return FileDialog(ofn, false);
}
BOOL GetSaveFileName(OPENFILENAME* ofn) {
  return FileDialog(ofn, true);
}
DWORD CommDlgExtendedError() {
  return CommonDialogs().lastError;
}

// The printer is created first, the dialog changes it, and its facts are read afterwards. Cancel
// returns FALSE with the error still 0.
BOOL PrintDlg(PRINTDLG* pd) {
  CommonDialogs().lastError = 0;
  if (!pd) return FALSE;
  const PrintPlugin* plugin = Printing();
  if (!plugin) {
    CommonDialogs().lastError = PDERR_LOADDRVFAILURE;
    return FALSE;
  }
  // Held by a shared pointer because the device context made at the end must be able to keep the
  // printer after this function returns.
  auto job = std::make_shared<PrinterJob>();
  job->printer = plugin->create();
  QPaintDevice* printer = job->printer;
  PrinterChoice choice{printer};
  if (!CurrentDialogHost().choosePrinter(pd, &choice)) return FALSE;
  PrinterFacts facts;
  plugin->describe(printer, &facts);
  // Done before MakePrinterDc, so the context is created on a printer that already has this
  // resolution.
  if (facts.pdf) plugin->setResolution(printer, 300);
  const bool pdf = facts.pdf;
  std::string device = pdf ? "PDF" : PrinterText(plugin->printerName, printer);
  // For a PDF the port is the output file; for a real printer the device name serves as both.
  std::string port = pdf ? PrinterText(plugin->outputFile, printer) : device;
  // Checked before the blocks are allocated, so this failure leaves nothing for the caller to
  // free.
  if (!pdf && device.empty()) {
    CommonDialogs().lastError = PDERR_PRINTERNOTFOUND;
    return FALSE;
  }
  pd->hDevNames = DevNames("qt", device, port);
  pd->hDevMode = GlobalAlloc(GHND, 64);
  pd->nCopies = static_cast<WORD>(facts.copies);
  // Either flag gives the same kind of context; with neither, hDC is a null handle.
  pd->hDC = (pd->Flags & (PD_RETURNDC | PD_RETURNIC)) ? MakePrinterDc(job) : HDC();
  return TRUE;
}

// Needs the printing plugin to be loaded already, as it is once PrintDlg has created the printer
// in the choice.
void PrintToPdfFile(PrinterChoice* choice, const char* path) {
  Printing()->printToPdf(choice->printer, path);
}

namespace platform_internal {

bool QtChooseFile(OPENFILENAME* ofn, bool save, std::string* path) {
  QStringList filters = Filters(ofn->lpstrFilter);
  QFileDialog dialog;
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setOption(QFileDialog::HideNameFilterDetails, true);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  if (ofn->lpstrTitle) dialog.setWindowTitle(ToUnicode(ofn->lpstrTitle, -1, ANSI_CHARSET));
  if (ofn->lpstrInitialDir) dialog.setDirectory(QString::fromLocal8Bit(ofn->lpstrInitialDir));
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    // The request counts from 1 and Qt's list from 0, so 2 selects filters[1]. Zero means the
    // first, and a number past the end selects nothing here.
    int index = ofn->nFilterIndex > 0 ? static_cast<int>(ofn->nFilterIndex) - 1 : 0;
    if (index < filters.size()) dialog.selectNameFilter(filters[index]);
  }
  // Qt adds the suffix before its overwrite question, so the question concerns the name that will
  // really be returned.
  if (ofn->lpstrDefExt) dialog.setDefaultSuffix(QString::fromLocal8Bit(ofn->lpstrDefExt));
  if (save && !(ofn->Flags & OFN_OVERWRITEPROMPT)) {
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  }
  // Comes after setDirectory, because a full path in lpstrFile moves the dialog to its own
  // directory and should win over lpstrInitialDir.
  if (ofn->lpstrFile[0]) dialog.selectFile(QString::fromLocal8Bit(ofn->lpstrFile));
  if (RunQtDialog(&dialog, ofn->hwndOwner) != QDialog::Accepted) return false;
  QStringList files = dialog.selectedFiles();
  if (files.isEmpty()) return false;
  *path = files.front().toLocal8Bit().toStdString();
  int index = static_cast<int>(filters.indexOf(dialog.selectedNameFilter()));
  // Written back after acceptance only; an unmatched filter leaves the caller's number as it was.
  if (index >= 0) ofn->nFilterIndex = static_cast<DWORD>(index + 1);
  return true;
}

// The dialog writes the settings into the printer of the choice, and is deleted here on return
// while that printer lives on.
bool QtChoosePrinter(PRINTDLG* pd, PrinterChoice* choice) {
  std::unique_ptr<QDialog> dialog(Printing()->printDialog(
      choice->printer, !(pd->Flags & PD_NOPAGENUMS), !(pd->Flags & PD_NOSELECTION)));
  return RunQtDialog(dialog.get(), pd->hwndOwner) == QDialog::Accepted;
}

}  // namespace platform_internal
