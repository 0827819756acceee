// What the printing plugin (numira-print.so, built from print_qt.cpp) offers the layer: the
// entry NumiraPrintPlugin answers its table. A printer is Qt's, handed over as the paint device
// the printer context paints and measures fonts on; everything that needs Qt PrintSupport itself
// (the printer's setup, its pages, its dialog) goes through the table, so that only the plugin
// links that library.
#pragma once

#include <cstddef>

class QDialog;
class QPaintDevice;

// What a printer context reports of its printer.
struct PrinterFacts {
  int resolution = 0;  // dots per inch
  int pageWidth = 0;   // the paintable area in device pixels
  int pageHeight = 0;
  bool color = false;
  bool pdf = false;  // printing to a PDF file rather than to a printer
  int copies = 1;
};

struct PrintPlugin {
  QPaintDevice* (*create)();  // a printer at the printer's own resolution; free with destroy
  void (*destroy)(QPaintDevice* printer);
  // The Print dialog for `printer` (set to a PDF file first when there is no printer), without
  // the page-range or selection choices unless asked for; the caller runs and deletes it.
  QDialog* (*printDialog)(QPaintDevice* printer, bool pageRange, bool selection);
  void (*printToPdf)(QPaintDevice* printer, const char* path);  // path in the local encoding
  void (*setResolution)(QPaintDevice* printer, int dotsPerInch);
  void (*describe)(QPaintDevice* printer, PrinterFacts* facts);
  // The printer's name and its output file, in the local encoding, cut to `size` with a NUL;
  // each answers the full length.
  size_t (*printerName)(QPaintDevice* printer, char* out, size_t size);
  size_t (*outputFile)(QPaintDevice* printer, char* out, size_t size);
  void (*setOutputFile)(QPaintDevice* printer, const char* path);  // local encoding
  void (*setDocName)(QPaintDevice* printer, const char* name);     // UTF-8
  bool (*newPage)(QPaintDevice* printer);
  void (*abort)(QPaintDevice* printer);
};

extern "C" __attribute__((visibility("default"))) const PrintPlugin* NumiraPrintPlugin();
