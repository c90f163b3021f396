// The yardstick of the start-up timing: an empty Qt Widgets window and nothing else. It quits as
// the program does when its window is closed, so scripts/startup_time.py times both alike.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle("Empty window");
  window.resize(1260, 760);
  window.show();
  return QApplication::exec();
}
