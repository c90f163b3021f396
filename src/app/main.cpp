#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QLabel window("ROLK 2nd Edition Character Creator");
  window.setWindowTitle("ROLK2nd_CharGen");
  window.resize(640, 400);
  window.show();
  return QApplication::exec();
}
