// The printing plugin (numira-print.so): Qt PrintSupport's printer and Print dialog behind the
// plain table the layer asks for, loaded on the first Print dialog so that a program that never
// prints never maps Qt PrintSupport (Qt's own CUPS plugin, and CUPS, come only after it).
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <cstring>

#include "platform/plugins/print_plugin_internal.h"

namespace {

// Every operation on a printer takes the QPaintDevice that Create answered and turns it back into
// a QPrinter with an unchecked cast, so a device of another kind must not be passed in. The caller
// reaches these functions through the table at the end, sets the printer up directly or by the
// dialog, reads the outcome with Describe, and finishes with Destroy.
QPrinter* Of(QPaintDevice* printer) {
  return static_cast<QPrinter*>(printer);
}

// With size 5 and an 8-byte text, 4 bytes and the NUL are written and 8 is answered, so an answer
// of size or more means the text was cut. Size 0 writes nothing. The cut counts bytes and can
// split a multibyte character.
size_t Copy(const QString& text, char* out, size_t size) {
  const QByteArray bytes = text.toLocal8Bit();
  const size_t length = static_cast<size_t>(bytes.size());
  if (size > 0) {
    const size_t n = std::min(length, size - 1);
    std::memcpy(out, bytes.constData(), n);
    out[n] = '\0';
  }
  return length;
}

QPaintDevice* Create() {
  return new QPrinter(QPrinter::PrinterResolution);
}

void Destroy(QPaintDevice* printer) {
  delete Of(printer);
}

QDialog* PrintDialog(QPaintDevice* device, bool pageRange, bool selection) {
  QPrinter* printer = Of(device);
  // This changes the caller's own printer and is not undone here if the dialog is cancelled.
  if (QPrinterInfo::availablePrinters().isEmpty()) printer->setOutputFormat(QPrinter::PdfFormat);
  // The dialog keeps using this printer, which must therefore outlive it.
  auto* dialog = new QPrintDialog(printer);
  QAbstractPrintDialog::PrintDialogOptions options = dialog->options();
  if (!pageRange) options &= ~QAbstractPrintDialog::PrintPageRange;
  if (!selection) options &= ~QAbstractPrintDialog::PrintSelection;
  dialog->setOptions(options);
  return dialog;
}

void PrintToPdf(QPaintDevice* printer, const char* path) {
  // Setting the format explicitly gives a PDF even when the path lacks the .pdf suffix.
  Of(printer)->setOutputFormat(QPrinter::PdfFormat);
  Of(printer)->setOutputFileName(QString::fromLocal8Bit(path));
}

void SetResolution(QPaintDevice* printer, int dotsPerInch) {
  Of(printer)->setResolution(dotsPerInch);
}

void Describe(QPaintDevice* device, PrinterFacts* facts) {
  QPrinter* printer = Of(device);
  facts->resolution = printer->resolution();
  // Pixels depend on the resolution: a width of 8 inches is 4800 at 600 dpi, so facts read before
  // SetResolution are stale after it.
  const QRect page = printer->pageLayout().paintRectPixels(facts->resolution);
  facts->pageWidth = page.width();
  facts->pageHeight = page.height();
  facts->color = printer->colorMode() == QPrinter::Color;
  facts->pdf = printer->outputFormat() == QPrinter::PdfFormat;
  facts->copies = printer->copyCount();
}

size_t PrinterName(QPaintDevice* printer, char* out, size_t size) {
  return Copy(Of(printer)->printerName(), out, size);
}

size_t OutputFile(QPaintDevice* printer, char* out, size_t size) {
  return Copy(Of(printer)->outputFileName(), out, size);
}

void SetOutputFile(QPaintDevice* printer, const char* path) {
  Of(printer)->setOutputFileName(QString::fromLocal8Bit(path));
}

void SetDocName(QPaintDevice* printer, const char* name) {
  Of(printer)->setDocName(QString::fromUtf8(name));
}

bool NewPage(QPaintDevice* printer) {
  return Of(printer)->newPage();
}

void Abort(QPaintDevice* printer) {
  Of(printer)->abort();
}

}  // namespace

const PrintPlugin* NumiraPrintPlugin() {
  // Entries are matched by position, and several share a signature, so swapping SetOutputFile and
  // SetDocName would still compile.
  static const PrintPlugin plugin{Create,        Destroy,    PrintDialog, PrintToPdf,
                                  SetResolution, Describe,   PrinterName, OutputFile,
                                  SetOutputFile, SetDocName, NewPage,     Abort};
  return &plugin;
}
