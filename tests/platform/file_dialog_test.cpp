// Qt's Open dialog as a user sees it: the filter descriptions shown as the program wrote them,
// and the patterns matching file names without regard to case.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QListView>
#include <QSortFilterProxyModel>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "platform/dialog_host.h"
#include "platform/windows.h"

namespace {

struct SeenDialog {
  QStringList filterTexts;
  std::set<std::string> files;
};

// The names the dialog's list shows once its directory has been read (within ten seconds).
std::set<std::string> ListedNames(QFileDialog* dialog) {
  std::set<std::string> names;
  QListView* list = dialog->findChild<QListView*>("listView");
  if (!list || !list->model()) return names;
  QAbstractItemModel* model = list->model();
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < 10000) {
    QApplication::processEvents(QEventLoop::AllEvents, 50);
    names.clear();
    const QModelIndex root = list->rootIndex();
    for (int row = 0; row < model->rowCount(root); ++row)
      names.insert(model->index(row, 0, root).data().toString().toStdString());
    if (names.count("upper.FIN")) break;  // the directory has been read
  }
  return names;
}

TEST(FileDialog, ShowsTheFilterAsWrittenAndMatchesAnyCase) {
  const std::string dir = "/tmp/numira-file-dialog-" + std::to_string(getpid());
  std::filesystem::create_directories(dir);
  for (const char* name : {"lower.fin", "upper.FIN", "mixed.Fin", "notes.txt"})
    std::ofstream(dir + "/" + name) << "x";

  SetDialogHost(QtDialogHost());
  SeenDialog seen;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_TRUE(dialog);
    QComboBox* types = dialog->findChild<QComboBox*>("fileTypeCombo");
    ASSERT_TRUE(types);
    for (int k = 0; k < types->count(); ++k)
      seen.filterTexts << types->itemText(k);
    seen.files = ListedNames(dialog);
    dialog->reject();
  });
  char file[256] = "";
  OPENFILENAME ofn;
  ofn.lpstrFilter = "Numira Files (*.FIN)\0*.fin\0All Files (*.*)\0*.*\0";
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = file;
  ofn.nMaxFile = sizeof file;
  ofn.lpstrInitialDir = dir.c_str();
  EXPECT_FALSE(GetOpenFileName(&ofn));  // rejected

  EXPECT_EQ(seen.filterTexts, QStringList({"Numira Files (*.FIN)", "All Files (*.*)"}));
  EXPECT_EQ(seen.files, (std::set<std::string>{"lower.fin", "mixed.Fin", "upper.FIN"}));
  std::filesystem::remove_all(dir);
}

}  // namespace
