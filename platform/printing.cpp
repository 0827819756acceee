// Printing: a printer device context paints with one QPainter on its QPrinter (a PDF file or a
// CUPS printer) from STARTDOC to ENDDOC. NEWFRAME ends a page after the abort procedure had its
// say; the next drawing begins the new page, so that ending the last page leaves no blank one.
#include <QPainter>
#include <QPrinter>

#include "platform/gdi_internal.h"
#include "platform/printing_internal.h"
#include "platform/text_internal.h"

namespace platform_internal {

PrinterJob::~PrinterJob() {
  if (painter && painter->isActive()) painter->end();
}

QPrinter* PrinterOf(DeviceContext* dc) {
  return dc && dc->printer ? dc->printer->printer.get() : nullptr;
}

QPainter* PrinterPainter(DeviceContext* dc) {
  if (!dc || !dc->printer || !dc->printer->started || !dc->printer->painter) return nullptr;
  PrinterJob& job = *dc->printer;
  if (job.pendingNewPage) {
    job.pendingNewPage = false;
    if (!job.printer->newPage()) return nullptr;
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
  if (!job || job->started || !job->printer) return SP_ERROR;
  if (info && info->lpszDocName) {
    job->printer->setDocName(ToUnicode(info->lpszDocName, -1, ANSI_CHARSET));
  }
  if (info && info->lpszOutput) {
    job->printer->setOutputFileName(QString::fromLocal8Bit(info->lpszOutput));
  }
  job->painter = std::make_unique<QPainter>();
  if (!job->painter->begin(job->printer.get())) {
    job->painter.reset();
    return SP_ERROR;
  }
  job->started = true;
  job->pages = 1;
  return 1;
}

int StartPage(HDC hdc) {
  return JobOf(hdc) && JobOf(hdc)->started ? 1 : SP_ERROR;
}

int EndPage(HDC hdc) {
  PrinterJob* job = JobOf(hdc);
  if (!job || !job->started) return SP_ERROR;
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
  job->pendingNewPage = false;
  return ok ? 1 : SP_ERROR;
}

int AbortDoc(HDC hdc) {
  PrinterJob* job = JobOf(hdc);
  if (!job || !job->started) return SP_ERROR;
  job->printer->abort();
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
  return 0;
}
