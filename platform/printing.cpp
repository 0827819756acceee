// Printing: a printer device context paints with one QPainter on its QPrinter (a PDF file or a
// CUPS printer) from STARTDOC to ENDDOC. NEWFRAME ends a page after the abort procedure had its
// say; the next drawing begins the new page, so that ending the last page leaves no blank one.
// The printer itself lives in the printing plugin, loaded with the first Print dialog.
#include <QPainter>

#include "platform/gdi_internal.h"
#include "platform/plugins/print_plugin_internal.h"
#include "platform/plugins_internal.h"
#include "platform/printing_internal.h"
#include "platform/text_internal.h"

namespace platform_internal {

// The painter has to end before the plugin destroys the printer it paints on, so a job dropped in
// mid-document is closed here first.
PrinterJob::~PrinterJob() {
  if (painter && painter->isActive()) painter->end();
  painter.reset();
  if (printer) Printing()->destroy(printer);
}

QPaintDevice* PrinterOf(DeviceContext* dc) {
  return dc && dc->printer ? dc->printer->printer : nullptr;
}

const PrintPlugin* Printing() {
  using Entry = const PrintPlugin* (*)();
  // The initializer runs once, so a failed load is remembered as null too and is not tried again.
  static const PrintPlugin* plugin = [] {
    auto entry = reinterpret_cast<Entry>(PluginEntry("numira-print.so", "NumiraPrintPlugin"));
    return entry ? entry() : nullptr;
  }();
  return plugin;
}

// The page break that EndPage leaves owing is made here, when somebody asks for the painter. With
// pages at 1 and a break owed, the first call starts page 2 and clears the flag; further calls
// stay on page 2.
QPainter* PrinterPainter(DeviceContext* dc) {
  if (!dc || !dc->printer || !dc->printer->started || !dc->printer->painter) return nullptr;
  PrinterJob& job = *dc->printer;
  if (job.pendingNewPage) {
    job.pendingNewPage = false;
    if (!Printing()->newPage(job.printer)) return nullptr;
    ++job.pages;
  }
  return job.painter.get();
}

}  // namespace platform_internal

using namespace platform_internal;

namespace {

PrinterJob* JobOf(HDC hdc) {
  DeviceContext* dc = Dc(hdc);
  return dc && dc->kind == DcKind::Printer && dc->printer ? dc->printer.get() : nullptr;
}

// A job without an abort procedure counts as consent.
bool RunAbortProc(HDC hdc, PrinterJob* job) {
  if (!job->abortProc) return true;
  return job->abortProc(hdc, 0) != FALSE;
}

}  // namespace

int SetAbortProc(HDC hdc, ABORTPROC proc) {
  PrinterJob* job = JobOf(hdc);
  if (!job) return SP_ERROR;
  job->abortProc = proc;
  return 1;
}

int StartDoc(HDC hdc, const DOCINFO* info) {
  PrinterJob* job = JobOf(hdc);
  // A second start within a running document is refused; after EndDoc the same job can start
  // again.
  if (!job || job->started || !job->printer) return SP_ERROR;
  // Name and output file go to the printer before the painter begins, because begin() is what
  // starts the print job.
  if (info && info->lpszDocName) {
    Printing()->setDocName(job->printer,
                           ToUnicode(info->lpszDocName, -1, ANSI_CHARSET).toUtf8().constData());
  }
  if (info && info->lpszOutput) Printing()->setOutputFile(job->printer, info->lpszOutput);
  job->painter = std::make_unique<QPainter>();
  if (!job->painter->begin(job->printer)) {
    job->painter.reset();
    return SP_ERROR;
  }
  job->started = true;
  // begin() has already opened the first page, so it is counted here and not in PrinterPainter.
  job->pages = 1;
  return 1;
}

int StartPage(HDC hdc) {
  return JobOf(hdc) && JobOf(hdc)->started ? 1 : SP_ERROR;
}

int EndPage(HDC hdc) {
  PrinterJob* job = JobOf(hdc);
  if (!job || !job->started) return SP_ERROR;
  // A refusal tears the document down at once, so after SP_APPABORT a further EndDoc finds nothing
  // started and answers SP_ERROR.
  if (!RunAbortProc(hdc, job)) {
    AbortDoc(hdc);
    return SP_APPABORT;
  }
  job->pendingNewPage = true;
  return 1;
}

int EndDoc(HDC hdc) {
  PrinterJob* job = JobOf(hdc);
  if (!job || !job->started) return SP_ERROR;
  bool ok = job->painter->end();
  job->painter.reset();
  job->started = false;
  // A break still owed is dropped. Two pages, each closed with NEWFRAME, thus leave pages at 2:
  // the second break never reaches PrinterPainter.
  job->pendingNewPage = false;
  return ok ? 1 : SP_ERROR;
}

int AbortDoc(HDC hdc) {
  PrinterJob* job = JobOf(hdc);
  if (!job || !job->started) return SP_ERROR;
  // The abort comes before the painter's end, which would otherwise finish the document as a
  // normal one.
  Printing()->abort(job->printer);
  if (job->painter->isActive()) job->painter->end();
  job->painter.reset();
  job->started = false;
  job->aborted = true;
  return 1;
}

int Escape(HDC hdc, int escape, int count, const void* in, void*) {
  switch (escape) {
    case SETABORTPROC:
      return SetAbortProc(hdc, reinterpret_cast<ABORTPROC>(const_cast<void*>(in)));
    case STARTDOC: {
      std::string name;
      // A positive count is an upper limit: "Report" with count 3 becomes "Rep", and a terminator
      // before that still ends the name. With any other count the text must be null-terminated.
      if (in)
        name.assign(static_cast<const char*>(in), count > 0
                                                      ? strnlen(static_cast<const char*>(in), count)
                                                      : strlen(static_cast<const char*>(in)));
      DOCINFO info;
      info.lpszDocName = name.c_str();
      return StartDoc(hdc, &info);
    }
    case NEWFRAME:
      return EndPage(hdc);
    case ENDDOC:
      return EndDoc(hdc);
    case ABORTDOC:
      return AbortDoc(hdc);
  }
  // An escape not handled above gets 0, which is neither success nor an SP_ code.
  return 0;
}
