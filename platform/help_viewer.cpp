// The help window behind WinHelp, on Qt: one window per program that shows the topics of the
// help file (read by core/help_file.cpp) as rich text made from their Markdown, follows links
// by context number, keeps a history for Back and Forward, lists the index and searches all
// topics. Its place is kept in the settings file through the profile service and always lies
// wholly on a screen, frame included; Escape closes it.
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/help_file.h"
#include "core/profile.h"
#include "platform/help.h"
#include "platform/message_box.h"
#include "platform/window.h"

namespace {

constexpr const char* kSettingsFile = "NUMIRA.INI";
constexpr const char* kSection = "Help";
constexpr const char* kCaption = "Numira Help";
constexpr int kDefaultWidth = 600, kDefaultHeight = 520;

// What the window shows: a topic, the index after a number that has no topic, or the topics a
// search found.
struct Page {
  enum Kind { Topic, Missing, Search } kind = Topic;
  uint32_t number = 0;  // the topic, or the number that was asked for and has none
  std::string query;
};

class HelpWindow;

struct HelpViewerState {
  QPointer<HelpWindow> window;
  std::string path;  // the file `file` was read from
  HelpFile file;
  std::vector<Page> history;
  size_t position = 0;          // the page shown, an index into history
  HelpEngine engine = nullptr;  // installed in place of the window
};

HelpViewerState& Viewer() {
  static HelpViewerState state;
  return state;
}

void SavePlacement(const QWidget* window) {
  const QRect r = window->geometry();
  const int values[] = {r.x(), r.y(), r.width(), r.height()};
  const char* const keys[] = {"X", "Y", "Width", "Height"};
  // One replacement of the file for the four values (it joins the batch of the program's end).
  const bool batch = BeginProfileBatch(kSettingsFile);
  for (int k = 0; k < 4; ++k)
    WritePrivateProfileString(kSection, keys[k], std::to_string(values[k]).c_str(), kSettingsFile);
  if (batch) EndProfileBatch();
}

// The frame the window manager puts around the window: its own once it has been shown, else that
// of another window of the program, which the same manager decorates alike.
QMargins FrameOf(const QWidget* window) {
  auto margins = [](const QWidget* w) {
    const QRect outer = w->frameGeometry(), inner = w->geometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                    outer.right() - inner.right(), outer.bottom() - inner.bottom());
  };
  if (window->isVisible()) return margins(window);
  for (const QWidget* w : QApplication::topLevelWidgets()) {
    if (w == window || !w->isVisible() || w->windowType() != Qt::Window) continue;
    if (const QMargins m = margins(w); !m.isNull()) return m;
  }
  return {};
}

// `client` moved, and made smaller where it must be, so that it lies with its frame wholly inside
// `area`: the title bar and the bottom edge stay where the user can take them.
QRect FitInside(QRect client, const QMargins& frame, const QRect& area) {
  const QRect inner = area.marginsRemoved(frame);
  client.setWidth(std::min(client.width(), inner.width()));
  client.setHeight(std::min(client.height(), inner.height()));
  client.moveLeft(
      std::max(std::min(client.left(), inner.right() + 1 - client.width()), inner.left()));
  client.moveTop(
      std::max(std::min(client.top(), inner.bottom() + 1 - client.height()), inner.top()));
  return client;
}

QScreen* ScreenOf(HWND owner) {
  RECT r;
  if (owner && IsWindow(owner) && GetWindowRect(owner, &r)) {
    if (QScreen* s =
            QGuiApplication::screenAt(QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2)))
      return s;
  }
  return QGuiApplication::primaryScreen();
}

// The place kept at the last close, unless it is too small to use or no longer on any screen (a
// monitor was removed): then the default size, centred on the screen of the owner. Either way the
// window ends wholly on its screen, frame included, however small the screen is.
void RestorePlacement(QWidget* window, HWND owner) {
  const QRect kept(GetPrivateProfileInt(kSection, "X", 0, kSettingsFile),
                   GetPrivateProfileInt(kSection, "Y", 0, kSettingsFile),
                   GetPrivateProfileInt(kSection, "Width", 0, kSettingsFile),
                   GetPrivateProfileInt(kSection, "Height", 0, kSettingsFile));
  QScreen* screen = nullptr;
  for (QScreen* s : QGuiApplication::screens()) {
    if (s->availableGeometry().intersected(kept).width() >= 50) {
      screen = s;
      break;
    }
  }
  const bool useKept = kept.width() >= 100 && kept.height() >= 100 && screen;
  if (!useKept) screen = ScreenOf(owner);
  if (!screen) {
    window->resize(kDefaultWidth, kDefaultHeight);
    return;
  }
  const QRect area = screen->availableGeometry();
  QRect client = kept;
  if (!useKept) {
    client = QRect(QPoint(0, 0), QSize(kDefaultWidth, kDefaultHeight));
    client.moveCenter(area.center());
  }
  // The layout's least size wins over a smaller kept one: fitted at the size it will have.
  client.setSize(client.size().expandedTo(window->minimumSizeHint()));
  window->setGeometry(FitInside(client, FrameOf(window), area));
}

// A worked example reads as what to key and what the display then shows; the arrow line of the
// source is for the tests.
std::string ExamplesForReading(const std::string& body) {
  std::string out;
  bool inKeys = false;
  size_t start = 0;
  while (start < body.size()) {
    size_t end = body.find('\n', start);
    if (end == std::string::npos) end = body.size();
    std::string line = body.substr(start, end - start);
    start = end + 1;
    const size_t first = line.find_first_not_of(' ');
    const std::string trimmed = first == std::string::npos ? "" : line.substr(first);
    if (!inKeys && trimmed == "```keys") {
      inKeys = true;
      out += "```\n";
      continue;
    }
    if (inKeys && trimmed == "```") {
      inKeys = false;
      out += "\n";  // keeps one example apart from the next
    } else if (inKeys && trimmed.rfind("\xE2\x86\x92", 0) == 0) {
      const size_t text = trimmed.find_first_not_of(' ', 3);
      line = "Display: " + (text == std::string::npos ? "" : trimmed.substr(text));
    } else if (inKeys) {
      line = "Keys:    " + line;
    }
    out += line + "\n";
  }
  return out;
}

QString Utf8(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

class HelpWindow : public QWidget {
 public:
  HelpWindow() {
    setObjectName("numiraHelp");
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    index_ = Button("index", "&Index");
    back_ = Button("back", "&Back");
    forward_ = Button("forward", "&Forward");
    search_ = new QLineEdit;
    search_->setObjectName("search");
    search_->setPlaceholderText("Search all topics");
    // A narrow window narrows the buttons to their text before the search field gets too short
    // to type in.
    search_->setMinimumWidth(search_->fontMetrics().horizontalAdvance(QString(12, 'm')));
    auto* find = Button("find", "F&ind");
    for (QWidget* w : {static_cast<QWidget*>(index_), static_cast<QWidget*>(back_),
                       static_cast<QWidget*>(forward_)})
      bar->addWidget(w);
    bar->addWidget(search_, 1);
    bar->addWidget(find);
    layout->addLayout(bar);
    topic_ = new QTextBrowser;
    topic_->setObjectName("topic");
    topic_->setOpenLinks(false);
    layout->addWidget(topic_, 1);

    // Escape closes the window, as it closes a help viewer: the keys go back to the program.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            &QWidget::close);
    connect(index_, &QPushButton::clicked, this, [] {
      Go({Page::Topic, Viewer().file.indexTopic, {}});
    });
    connect(back_, &QPushButton::clicked, this, [this] { Step(-1); });
    connect(forward_, &QPushButton::clicked, this, [this] { Step(+1); });
    auto search = [this] {
      const std::string words = search_->text().trimmed().toStdString();
      if (!words.empty()) Go({Page::Search, 0, words});
    };
    connect(search_, &QLineEdit::returnPressed, this, search);
    connect(find, &QPushButton::clicked, this, search);
    connect(topic_, &QTextBrowser::anchorClicked, this, [](const QUrl& url) {
      bool ok = false;
      const uint32_t number = url.fragment().toUInt(&ok);
      if (ok && url.path().isEmpty()) Go({Page::Topic, number, {}});
    });
  }

  // Shows `page` as a new step of the history (the steps after the current one are dropped).
  static void Go(Page page) {
    HelpViewerState& v = Viewer();
    if (page.kind == Page::Topic && !v.file.Find(page.number))
      page = {Page::Missing, page.number, {}};
    const bool same = !v.history.empty() && v.history[v.position].kind == page.kind &&
                      v.history[v.position].number == page.number &&
                      v.history[v.position].query == page.query;
    if (!same) {  // asking again for the page shown adds no step to go Back through
      if (!v.history.empty()) v.history.resize(v.position + 1);
      v.history.push_back(page);
      v.position = v.history.size() - 1;
    }
    if (v.window) v.window->Render();
  }

  void Step(int direction) {
    HelpViewerState& v = Viewer();
    if (direction < 0 && v.position > 0) --v.position;
    if (direction > 0 && v.position + 1 < v.history.size()) ++v.position;
    Render();
  }

  void Render() {
    const HelpViewerState& v = Viewer();
    const Page& page = v.history[v.position];
    std::string title, markdown;
    if (page.kind == Page::Topic) {
      const HelpTopic* topic = v.file.Find(page.number);
      title = topic->title;
      markdown = ExamplesForReading(topic->body);
    } else if (page.kind == Page::Missing) {
      const HelpTopic* index = v.file.Find(v.file.indexTopic);
      title = index->title;
      markdown = "**There is no help topic number " + std::to_string(page.number) +
                 ".** Pick a topic from the index below.\n\n" + index->body;
    } else {
      title = "Search";
      const std::vector<const HelpTopic*> found = SearchHelp(v.file, page.query);
      markdown = found.empty() ? "No topic holds every word of \"" + page.query + "\".\n"
                               : std::to_string(found.size()) +
                                     (found.size() == 1 ? " topic holds" : " topics hold") +
                                     " every word of \"" + page.query + "\":\n\n";
      for (const HelpTopic* t : found)
        markdown += "- [" + t->title + "](#" + std::to_string(t->numbers[0]) + ")\n";
    }
    setWindowTitle(Utf8(std::string(kCaption) + " - " + title));
    topic_->setMarkdown(Utf8("# " + title + "\n\n" + markdown));
    back_->setEnabled(v.position > 0);
    forward_->setEnabled(v.position + 1 < v.history.size());
  }

 protected:
  void closeEvent(QCloseEvent* event) override {
    SavePlacement(this);
    QWidget::closeEvent(event);
  }

 private:
  QPushButton* Button(const char* name, const char* text) {
    auto* b = new QPushButton(text);
    b->setObjectName(name);
    b->setAutoDefault(false);
    b->setMinimumWidth(b->fontMetrics().horizontalAdvance(b->text().remove('&')) + 16);
    return b;
  }

  QPushButton* index_;
  QPushButton* back_;
  QPushButton* forward_;
  QLineEdit* search_;
  QTextBrowser* topic_;
};

// Reads the file when it is not the one shown; reports a failure in a box naming the path.
bool Load(HWND owner, const char* helpFile) {
  HelpViewerState& v = Viewer();
  const std::string path = helpFile ? helpFile : "";
  if (v.window && path == v.path) return true;
  HelpFile file;
  std::string error;
  if (!ReadHelpFile(path, file, &error)) {
    std::string text = "Cannot open the help file " + path + ".";
    if (error.rfind("cannot open", 0) != 0) text += "\nIt is damaged (" + error + ").";
    MessageBeep(MB_ICONEXCLAMATION);
    MessageBox(owner, text.c_str(), kCaption, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  v.file = std::move(file);
  v.path = path;
  v.history.clear();
  v.position = 0;
  return true;
}

}  // namespace

void SetHelpEngine(HelpEngine engine) {
  Viewer().engine = engine;
}

BOOL WinHelp(HWND owner, const char* helpFile, UINT command, DWORD data) {
  HelpViewerState& v = Viewer();
  if (v.engine) return v.engine(owner, helpFile, command, data);
  if (command == HELP_QUIT) {
    if (v.window) {
      SavePlacement(v.window);
      delete v.window;
    }
    return TRUE;
  }
  Page page;
  if (command == HELP_CONTEXT)
    page = {Page::Topic, data, {}};
  else if (command != HELP_INDEX && command != HELP_HELPONHELP)
    return FALSE;
  if (!Load(owner, helpFile)) return FALSE;
  if (command == HELP_INDEX) page.number = v.file.indexTopic;
  if (command == HELP_HELPONHELP) page.number = v.file.helpOnHelpTopic;
  if (!v.window) {
    v.window = new HelpWindow;
    RestorePlacement(v.window, owner);
  }
  HelpWindow::Go(page);
  v.window->show();
  v.window->raise();
  v.window->activateWindow();
  return TRUE;
}
