#pragma once
// The "Sheet preview" window: the character shown, drawn as its exported sheet would be (the PDF
// made in memory, shown by the PDF module), with the page count and zoom in, zoom out and fit. It
// follows the character of the tab it is given; while the user edits it draws again at most
// every 300 ms, keeping its page and zoom. The sheet is drawn on a thread of its own from a copy
// of the character's report and shown when it is ready, so typing never waits for it.
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <memory>

#include "ui/sheet_maker.h"

class QLabel;
class QPdfDocument;
class QPdfView;
class QPushButton;

namespace rolk {

class CharacterTab;
class PdfViewer;

class SheetPreview : public QWidget {
  Q_OBJECT

 public:
  explicit SheetPreview(QWidget* parent);

  // Shows the character of `tab` from now on (none: an empty view).
  void follow(CharacterTab* tab);
  CharacterTab* followed() const { return tab_; }
  int page_count() const;
  // Starts drawing the sheet now, without waiting for the pause after an edit.
  void redraw();
  // True from a redraw until its sheet is shown.
  bool drawing() const { return maker_->busy(); }
  // Null when the PDF module could not be loaded (the window then says why).
  QPdfView* view() const;
  QPdfDocument* document() const;
  void relabel();

 protected:
  // Put off while a dialog runs: the window is deleted once closed.
  void closeEvent(QCloseEvent* event) override;

 private:
  void schedule();
  void show_count();
  void show_sheet(SheetMaker::Result result);

  QPointer<CharacterTab> tab_;
  QMetaObject::Connection edits_;
  QTimer timer_;
  PdfViewer* viewer_ = nullptr;
  QLabel* pages_ = nullptr;
  QLabel* problem_ = nullptr;
  QPushButton* zoom_in_ = nullptr;
  QPushButton* zoom_out_ = nullptr;
  QPushButton* fit_ = nullptr;
  std::unique_ptr<SheetMaker> maker_;
};

}  // namespace rolk
