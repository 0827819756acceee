// Private side of printing: the print job behind a printer device context.
#pragma once

#include <memory>

#include "platform/gdi_internal.h"
#include "platform/printing.h"

class QPainter;
class QPrinter;

namespace platform_internal {

struct PrinterJob {
  std::unique_ptr<QPrinter> printer;
  std::unique_ptr<QPainter> painter;
  ABORTPROC abortProc = nullptr;
  bool started = false;
  bool pendingNewPage = false;
  bool aborted = false;
  int pages = 0;
  ~PrinterJob();
};
// The painter of a printer context that has started its document (a new page begun when one is
// owed); null before STARTDOC and after ENDDOC.
QPainter* PrinterPainter(DeviceContext* dc);
QPrinter* PrinterOf(DeviceContext* dc);

}  // namespace platform_internal
