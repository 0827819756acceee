// The clipboard on QClipboard. What the program puts on it is kept in a table of formats; Qt
// offers them to other programs through a QMimeData whose data is asked for only when someone
// pastes, and a format announced without data (delayed rendering) is rendered then, by
// WM_RENDERFORMAT to the owner. CF_TEXT and CF_OEMTEXT travel as text/plain in UTF-8 with LF
// line ends; a registered format as a MIME type of its own ("Csv" as text/csv). Data of another
// program is converted into the code page of the format asked for.
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPointer>
#include <map>
#include <set>

#include "platform/clipboard_internal.h"
#include "platform/text_internal.h"
#include "platform/window_internal.h"

using namespace platform_internal;

namespace {

struct ClipboardService {
  HWND openedBy;
  bool open = false;
  bool changed = false;
  HWND owner;
  bool ours = false;  // the clipboard holds what this program put there
  std::map<UINT, HGLOBAL> data;
  std::set<UINT> delayed;
  std::map<UINT, std::string> names;
  UINT nextFormat = 0xC000;
  std::map<UINT, HGLOBAL> foreign;  // blocks made from another program's data
  int rendering = 0;
  bool publishing = false;
  bool watching = false;
};

ClipboardService& Service() {
  static ClipboardService service;
  return service;
}

std::string Lower(std::string s) {
  for (char& c : s)
    c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  return s;
}

QString MimeOf(UINT format) {
  if (format == CF_TEXT || format == CF_OEMTEXT) return "text/plain";
  auto it = Service().names.find(format);
  if (it == Service().names.end()) return QString();
  std::string name = Lower(it->second);
  if (name == "csv") return "text/csv";
  return QString::fromLatin1(("application/x-numira-" + name).c_str());
}

BYTE CharSetOf(UINT format) {
  return format == CF_OEMTEXT ? OEM_CHARSET : ANSI_CHARSET;
}

void FreeForeign() {
  for (auto& [f, block] : Service().foreign)
    GlobalFree(block);
  Service().foreign.clear();
}

void FreeData() {
  ClipboardService& s = Service();
  for (auto& [f, block] : s.data)
    GlobalFree(block);
  s.data.clear();
  s.delayed.clear();
  FreeForeign();
}

bool Has(UINT format) {
  return Service().data.count(format) || Service().delayed.count(format);
}

// Asks the owner for a format announced without data.
void Render(UINT format) {
  ClipboardService& s = Service();
  if (!s.delayed.count(format) || !Win(s.owner)) return;
  ++s.rendering;
  SendMessage(s.owner, WM_RENDERFORMAT, static_cast<WPARAM>(format), 0);
  --s.rendering;
}

// The bytes of a format the program holds, up to the terminating zero for text formats.
QByteArray BytesOf(UINT format) {
  ClipboardService& s = Service();
  if (s.delayed.count(format)) Render(format);
  auto it = s.data.find(format);
  if (it == s.data.end()) return QByteArray();
  DWORD size = GlobalSize(it->second);
  const char* p = static_cast<const char*>(GlobalLock(it->second));
  if (!p) return QByteArray();
  QByteArray bytes(p, static_cast<int>(strnlen(p, size)));
  GlobalUnlock(it->second);
  return bytes;
}

QString TextOf(UINT format) {
  QByteArray bytes = BytesOf(format);
  QString text = ToUnicode(bytes.constData(), static_cast<int>(bytes.size()), CharSetOf(format));
  text.replace("\r\n", "\n");
  return text;
}

// What Qt offers for the program's clipboard. Data is fetched from the table when asked for.
class OfferedData : public QMimeData {
 public:
  QStringList formats() const override {
    QStringList out;
    ClipboardService& s = Service();
    std::set<UINT> all;
    for (auto& [f, b] : s.data)
      all.insert(f);
    all.insert(s.delayed.begin(), s.delayed.end());
    for (UINT f : all) {
      QString mime = MimeOf(f);
      if (!mime.isEmpty() && !out.contains(mime)) out << mime;
    }
    return out;
  }
  bool hasFormat(const QString& mime) const override { return formats().contains(mime); }

 protected:
  QVariant retrieveData(const QString& mime, QMetaType type) const override {
    ClipboardService& s = Service();
    if (mime == "text/plain") {
      UINT f = Has(CF_TEXT) ? CF_TEXT : (Has(CF_OEMTEXT) ? CF_OEMTEXT : 0);
      if (!f) return QVariant();
      QString text = TextOf(f);
      if (type.id() == QMetaType::QString) return text;
      return text.toUtf8();
    }
    for (auto& [f, name] : s.names) {
      if (MimeOf(f) == mime && Has(f)) {
        QString text = TextOf(f);
        if (type.id() == QMetaType::QString) return text;
        return text.toUtf8();
      }
    }
    return QVariant();
  }
};

QPointer<OfferedData>& Offered() {
  static QPointer<OfferedData> offered;
  return offered;
}

void Watch() {
  ClipboardService& s = Service();
  if (s.watching || !QApplication::instance()) return;
  s.watching = true;
  QObject::connect(QApplication::clipboard(), &QClipboard::dataChanged, [] {
    ClipboardService& c = Service();
    if (c.publishing) return;
    if (QApplication::clipboard()->mimeData() == Offered().data() && Offered()) return;
    // Another program took the clipboard: the owner hears of it and our data goes.
    if (c.ours) {
      HWND oldOwner = c.owner;
      c.ours = false;
      c.owner = HWND();
      FreeData();
      if (Win(oldOwner)) SendMessage(oldOwner, WM_DESTROYCLIPBOARD, 0, 0);
    }
    FreeForeign();
  });
}

void Publish() {
  ClipboardService& s = Service();
  if (!QApplication::instance()) return;
  Watch();
  s.publishing = true;
  auto* offered = new OfferedData;
  Offered() = offered;
  QApplication::clipboard()->setMimeData(offered, QClipboard::Clipboard);
  s.publishing = false;
  s.ours = true;
}

HGLOBAL BlockOf(const QByteArray& bytes) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(bytes.size() + 1));
  if (char* p = static_cast<char*>(GlobalLock(block))) {
    memcpy(p, bytes.constData(), static_cast<size_t>(bytes.size()));
    GlobalUnlock(block);
  }
  return block;
}

}  // namespace

namespace platform_internal {

void ClipboardOwnerDestroyed(HWND hwnd) {
  ClipboardService& s = Service();
  if (s.owner != hwnd || !s.ours) return;
  if (!s.delayed.empty()) SendMessage(hwnd, WM_RENDERALLFORMATS, 0, 0);
  // What was not rendered cannot be any more.
  s.delayed.clear();
  s.owner = HWND();
  if (s.openedBy == hwnd) {
    s.open = false;
    s.openedBy = HWND();
  }
}

}  // namespace platform_internal

BOOL OpenClipboard(HWND hwnd) {
  ClipboardService& s = Service();
  if (s.open && s.openedBy != hwnd) return FALSE;
  s.open = true;
  s.openedBy = hwnd;
  return TRUE;
}

BOOL CloseClipboard() {
  ClipboardService& s = Service();
  if (!s.open) return FALSE;
  s.open = false;
  s.openedBy = HWND();
  if (s.changed) {
    s.changed = false;
    Publish();
  }
  return TRUE;
}

BOOL EmptyClipboard() {
  ClipboardService& s = Service();
  if (!s.open) return FALSE;
  if (s.ours && Win(s.owner) && s.owner != s.openedBy) {
    SendMessage(s.owner, WM_DESTROYCLIPBOARD, 0, 0);
  }
  FreeData();
  s.owner = s.openedBy;
  s.changed = true;
  return TRUE;
}

HGLOBAL SetClipboardData(UINT format, HGLOBAL data) {
  ClipboardService& s = Service();
  bool renderingThis = s.delayed.count(format) && data;
  if (!s.open && !(s.rendering && renderingThis)) return HGLOBAL();
  if (format == 0) return HGLOBAL();
  if (auto it = s.data.find(format); it != s.data.end() && it->second != data) {
    GlobalFree(it->second);
  }
  if (!data) {
    s.data.erase(format);
    s.delayed.insert(format);
  } else {
    s.data[format] = data;
    s.delayed.erase(format);
  }
  // Rendering fills in an announced format; it does not change what is offered.
  if (!renderingThis) s.changed = true;
  return data;
}

HGLOBAL GetClipboardData(UINT format) {
  ClipboardService& s = Service();
  if (!s.open) return HGLOBAL();
  if (s.ours) {
    if (s.delayed.count(format)) Render(format);
    if (auto it = s.data.find(format); it != s.data.end()) return it->second;
    // The other text format, converted.
    UINT other = format == CF_TEXT ? CF_OEMTEXT : (format == CF_OEMTEXT ? CF_TEXT : 0);
    if (other && Has(other)) {
      QString text = ToUnicode(BytesOf(other).constData(), -1, CharSetOf(other));
      std::string bytes = FromUnicode(text, CharSetOf(format));
      HGLOBAL block = BlockOf(QByteArray(bytes.data(), static_cast<int>(bytes.size())));
      if (s.foreign.count(format)) GlobalFree(s.foreign[format]);
      s.foreign[format] = block;
      return block;
    }
    return HGLOBAL();
  }
  if (!QApplication::instance()) return HGLOBAL();
  Watch();
  const QMimeData* md = QApplication::clipboard()->mimeData(QClipboard::Clipboard);
  if (!md) return HGLOBAL();
  QByteArray bytes;
  if (format == CF_TEXT || format == CF_OEMTEXT) {
    if (!md->hasText()) return HGLOBAL();
    std::string converted = FromUnicode(md->text(), CharSetOf(format));
    bytes = QByteArray(converted.data(), static_cast<int>(converted.size()));
  } else {
    QString mime = MimeOf(format);
    if (mime.isEmpty() || !md->hasFormat(mime)) return HGLOBAL();
    std::string converted = FromUnicode(QString::fromUtf8(md->data(mime)), ANSI_CHARSET);
    bytes = QByteArray(converted.data(), static_cast<int>(converted.size()));
  }
  if (s.foreign.count(format)) GlobalFree(s.foreign[format]);
  HGLOBAL block = BlockOf(bytes);
  s.foreign[format] = block;
  return block;
}

BOOL IsClipboardFormatAvailable(UINT format) {
  ClipboardService& s = Service();
  if (s.ours) {
    if (Has(format)) return TRUE;
    if (format == CF_TEXT || format == CF_OEMTEXT) {
      return Has(CF_TEXT) || Has(CF_OEMTEXT) ? TRUE : FALSE;
    }
    return FALSE;
  }
  if (!QApplication::instance()) return FALSE;
  const QMimeData* md = QApplication::clipboard()->mimeData(QClipboard::Clipboard);
  if (!md) return FALSE;
  if (format == CF_TEXT || format == CF_OEMTEXT) return md->hasText() ? TRUE : FALSE;
  QString mime = MimeOf(format);
  return !mime.isEmpty() && md->hasFormat(mime) ? TRUE : FALSE;
}

UINT RegisterClipboardFormat(const char* name) {
  if (!name || !*name) return 0;
  ClipboardService& s = Service();
  for (auto& [f, n] : s.names) {
    if (Lower(n) == Lower(name)) return f;
  }
  UINT f = s.nextFormat++;
  s.names[f] = name;
  return f;
}

int GetClipboardFormatName(UINT format, char* out, int size) {
  auto it = Service().names.find(format);
  if (it == Service().names.end() || !out || size <= 0) return 0;
  snprintf(out, static_cast<size_t>(size), "%s", it->second.c_str());
  return static_cast<int>(strlen(out));
}

HWND GetClipboardOwner() {
  return Service().ours ? Service().owner : HWND();
}
HWND GetOpenClipboardWindow() {
  return Service().open ? Service().openedBy : HWND();
}
