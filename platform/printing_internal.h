// Private side of printing: the print job behind a printer device context.
#pragma once

#include <memory>

#include "platform/gdi_internal.h"
#include "platform/printing.h"

class QPainter;
class QPaintDevice;
struct PrintPlugin;

namespace platform_internal {

struct PrinterJob {
  QPaintDevice* printer = nullptr;  // the printing plugin's printer, freed through it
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
// The device a printer context paints and measures on; null for any other context.
QPaintDevice* PrinterOf(DeviceContext* dc);
// The printing plugin (numira-print.so), loaded at the first call; null when it cannot be.
const PrintPlugin* Printing();

}  // namespace platform_internal
