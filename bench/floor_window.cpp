// The floor the window program is measured against: the least a Qt Widgets program does for a
// key, in a window of the calculator's first-start size. Each key or click changes one line of
// text and repaints a display-sized rectangle with it, nothing else.
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

namespace {

class FloorWindow : public QWidget {
 public:
  FloorWindow() {
    setWindowTitle("Floor");
    resize(640, 480);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setClipRegion(QRegion(rect()) - Display());
    p.fillRect(rect(), QColor(127, 127, 127));
    p.setClipping(false);
    p.fillRect(Display(), QColor(192, 192, 192));
    p.drawText(Display().adjusted(6, 4, -2, -2), Qt::AlignLeft | Qt::AlignTop, text_);
  }
  void keyPressEvent(QKeyEvent* e) override { Next(e->text()); }
  void mousePressEvent(QMouseEvent*) override { Next("5"); }

 private:
  // Where the calculator's display sits in a client area of this size.
  QRect Display() const {
    return QRect(width() * 8 / 100, height() * 5 / 100, width() * 52 / 100, height() * 12 / 100);
  }
  void Next(const QString& typed) {
    text_ = text_.size() > 10 ? typed : text_ + typed;
    update(Display());
  }
  QString text_;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  FloorWindow window;
  window.show();
  return app.exec();
}
