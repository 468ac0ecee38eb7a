// The Qt binding of the standard controls: each control that has a native
// counterpart gets a Qt widget inside the widget the Qt back-end made for its
// window. Sync() copies the model's state into the widget with the widget's
// signals blocked, so only the user's own actions come back; those are
// stored in the control and posted to it as kViewInput, and the control
// reacts exactly as to real input, sending the notifications the parent
// expects. Owner-drawn controls keep no widget: the back-end shows what
// their owners painted.

#include <functional>

#include <QCheckBox>
#include <QCoreApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTabBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QHeaderView>
#include <QKeyEvent>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QWidget>

#include "core/model.h"
#include "gdi/gdi.h"
#include "gdi/internal.h"
#include "ui/qt/native.h"
#include "ui/standard_controls.h"

namespace os::ui {

namespace {

QString ToQ(const std::u16string& s) { return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size())); }

std::u16string FromQ(const QString& s) {
  return std::u16string(reinterpret_cast<const char16_t*>(s.utf16()), static_cast<std::size_t>(s.size()));
}

QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

// A label's text as shown: a single '&' marks the mnemonic and is not shown,
// "&&" shows one ampersand.
QString LabelText(const std::u16string& text) {
  std::u16string shown;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'&' && i + 1 < text.size()) ++i;
    shown += text[i];
  }
  return ToQ(shown);
}

void Post(HWND hwnd, ViewEvent e, LPARAM value = 0) {
  PostMessage(hwnd, kViewInput, static_cast<WPARAM>(e), value);
}

// Tells the model when the widget takes the keyboard focus.
class FocusWatcher final : public QObject {
 public:
  FocusWatcher(HWND hwnd, QObject* parent) : QObject(parent), hwnd_(hwnd) {}

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::FocusIn) Post(hwnd_, ViewEvent::Focused);
    return QObject::eventFilter(o, e);
  }

 private:
  HWND hwnd_;
};

// Keys whose meaning the model decides (Enter ends a line or commits, Tab
// moves the focus, Escape cancels) go to the control's window as the model's
// input, not to the widget: the control's procedure and those that subclass
// it see them, as they see every key in Win32. A text widget would take them
// itself (a multi-line one puts Enter in as a line break).
//
// A list's moves (the arrows, Home, End, Page Up and Page Down, and a list
// box's Space) go to the model the same way: the list's procedure moves its
// selection as its kind has it (a range with Shift, a toggle with Space)
// and sends its parent the notifications a click sends (LBN_SELCHANGE,
// LVN_ITEMCHANGED). Taken by the widget, they would move its highlight
// alone, unheard by the model and the dialog.
class ModelKeys final : public QObject {
 public:
  enum class Kind { Text, List, ListBox };
  ModelKeys(QObject* parent, Kind kind) : QObject(parent), kind_(kind) {}

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease) return QObject::eventFilter(o, e);
    if (!ModelKey(static_cast<QKeyEvent*>(e)->key())) return QObject::eventFilter(o, e);
    if (QWidget* host = static_cast<QWidget*>(o)->parentWidget()) QCoreApplication::sendEvent(host, e);
    return true;
  }

 private:
  bool ModelKey(int key) const {
    switch (key) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
      case Qt::Key_Tab:
      case Qt::Key_Backtab:
      case Qt::Key_Escape: return kind_ == Kind::Text;
      case Qt::Key_Up:
      case Qt::Key_Down:
      case Qt::Key_Home:
      case Qt::Key_End:
      case Qt::Key_PageUp:
      case Qt::Key_PageDown: return kind_ != Kind::Text;
      case Qt::Key_Space: return kind_ == Kind::ListBox;
      default: return false;
    }
  }
  Kind kind_;
};

class QtView : public ControlView {
 public:
  QtView(Control& control, QWidget* widget) : control_(control), widget_(widget) {
    auto* host = static_cast<QWidget*>(detail::Find(control.Handle())->view);
    auto* layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(widget);
    widget->setAutoFillBackground(true);
    widget->installEventFilter(new FocusWatcher(control.Handle(), widget));
    host->setFocusProxy(widget);
    widget->show();
  }

  ~QtView() override {
    if (widget_ && QCoreApplication::instance()) widget_->deleteLater();
  }

  QWidget* Widget() const { return widget_; }

  void Sync() override {
    if (!widget_) return;
    QSignalBlocker block(widget_);
    widget_->setEnabled(IsWindowEnabled(control_.Handle()));
    // The widget shows the control's font as the layer realises it (face,
    // size, weight), so texts take the room the dialog units gave them.
    LOGFONT lf;
    if (GetObject(ControlFont(control_), sizeof lf, &lf) == sizeof lf && lf.lfHeight != 0) {
      QFont f = widget_->font();
      if (const gdi::FontObject* font = gdi::LookupFont(ControlFont(control_))) {
        const QFont& shown = gdi::Metrics(*font).font;
        f.setFamily(shown.family());
        f.setPixelSize(shown.pixelSize());
        f.setWeight(shown.weight());
        f.setItalic(shown.italic());
      } else {
        f.setPixelSize(std::abs(lf.lfHeight));
        f.setBold(lf.lfWeight >= FW_BOLD);
      }
      widget_->setFont(f);
    }
    SyncState();
  }

 protected:
  virtual void SyncState() = 0;
  Control& control_;
  QPointer<QWidget> widget_;
};

class ButtonView final : public QtView {
 public:
  ButtonView(Button& b, QWidget* w) : QtView(b, w), button_(b) {
    if (auto* ab = qobject_cast<QAbstractButton*>(w))
      QObject::connect(ab, &QAbstractButton::clicked, [h = b.Handle()] { Post(h, ViewEvent::Clicked); });
    // A group box frames the controls beside it: it lies beneath its
    // siblings, made before or after it, as a Win32 group box paints no
    // interior over them.
    if (b.Kind() == BS_GROUPBOX && w->parentWidget()) w->parentWidget()->lower();
  }

  static QWidget* Make(const Button& b) {
    switch (b.Kind()) {
      case BS_CHECKBOX: case BS_AUTOCHECKBOX: case BS_3STATE: case BS_AUTO3STATE:
        return (b.Style() & BS_PUSHLIKE) ? static_cast<QWidget*>(new QPushButton) : new QCheckBox;
      case BS_RADIOBUTTON: case BS_AUTORADIOBUTTON: {
        auto* r = new QRadioButton;
        r->setAutoExclusive(false);
        return r;
      }
      case BS_GROUPBOX: return new QGroupBox;
      default: return new QPushButton;
    }
  }

 private:
  void SyncState() override {
    const QString text = ToQ(button_.Text());
    if (auto* g = qobject_cast<QGroupBox*>(widget_.data())) {
      g->setTitle(text);
    } else if (auto* c = qobject_cast<QCheckBox*>(widget_.data())) {
      c->setText(text);
      c->setTristate(button_.Kind() == BS_3STATE || button_.Kind() == BS_AUTO3STATE);
      c->setCheckState(button_.Check() == BST_CHECKED ? Qt::Checked
                       : button_.Check() == BST_INDETERMINATE ? Qt::PartiallyChecked : Qt::Unchecked);
    } else if (auto* ab = qobject_cast<QAbstractButton*>(widget_.data())) {
      // A picture button shows its bitmap, not its text.
      const std::shared_ptr<Surface> picture = button_.Picture() ? GetBitmapSurface(button_.Picture()) : nullptr;
      if (picture) {
        QImage image(picture->Width(), picture->Height(), QImage::Format_RGB32);
        for (int y = 0; y < picture->Height(); ++y)
          for (int x = 0; x < picture->Width(); ++x) image.setPixel(x, y, 0xFF000000u | picture->Get(x, y));
        ab->setIcon(QIcon(QPixmap::fromImage(image)));
        ab->setIconSize(image.size());
        ab->setText(QString());
      } else {
        if (!ab->icon().isNull()) ab->setIcon(QIcon());
        ab->setText(text);
      }
      ab->setCheckable(button_.IsCheckKind());
      ab->setChecked(button_.Check() == BST_CHECKED);
      if (auto* p = qobject_cast<QPushButton*>(ab)) p->setDefault(button_.Kind() == BS_DEFPUSHBUTTON);
    }
  }
  Button& button_;
};

class EditView final : public QtView {
 public:
  EditView(Edit& e, QWidget* w) : QtView(e, w), edit_(e) {
    const HWND h = e.Handle();
    w->installEventFilter(new ModelKeys(w, ModelKeys::Kind::Text));
    if (auto* line = qobject_cast<QLineEdit*>(w)) {
      QObject::connect(line, &QLineEdit::textEdited, [this, h](const QString& t) {
        edit_.pendingTexts.push_back(FromQ(t));
        Post(h, ViewEvent::TextEdited);
      });
    } else if (auto* text = qobject_cast<QPlainTextEdit*>(w)) {
      QObject::connect(text, &QPlainTextEdit::textChanged, [this, h, text] {
        QString t = text->toPlainText();
        t.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
        edit_.pendingTexts.push_back(FromQ(t));
        Post(h, ViewEvent::TextEdited);
      });
    }
  }

  static QWidget* Make(const Edit& e) {
    if (e.Multiline()) return new QPlainTextEdit;
    return new QLineEdit;
  }

 private:
  void SyncState() override {
    const QString text = ToQ(edit_.Text());
    // While the widget's own edits wait in the queue the widget is ahead of
    // the model: putting the model's older text back would drop what was
    // typed since (keys come faster than the loop takes them). The last of
    // those edits brings the model level and shows its text.
    const bool ahead = !edit_.pendingTexts.empty();
    if (auto* line = qobject_cast<QLineEdit*>(widget_.data())) {
      if (!ahead && line->text() != text) {
        // The caret where the model has it, so that a text set by the program
        // shows its start as a Win32 edit does, not its end.
        line->setText(text);
        line->setCursorPosition(static_cast<int>(std::min<std::size_t>(edit_.Caret(), edit_.Text().size())));
      }
      line->setReadOnly(edit_.ReadOnly());
      // Setting the length puts the text in again, which drops the selection.
      const int limit = static_cast<int>(std::min<std::size_t>(edit_.Limit(), 0x7FFFFFF));
      if (line->maxLength() != limit) line->setMaxLength(limit);
      const DWORD s = edit_.Style();
      line->setAlignment((s & ES_CENTER) ? Qt::AlignHCenter : (s & ES_RIGHT) ? Qt::AlignRight : Qt::AlignLeft);
      // A selection the program set (select all when an editor opens, so
      // that typing replaces the text) shows once the widget has the text.
      std::size_t start = 0, end = 0;
      if (!ahead && edit_.TakeSelectionToShow(start, end)) {
        if (start == end) line->setCursorPosition(static_cast<int>(end));
        else line->setSelection(static_cast<int>(start), static_cast<int>(end) - static_cast<int>(start));
      }
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget_.data())) {
      QString shown = text;
      shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
      if (!ahead && plain->toPlainText() != shown) plain->setPlainText(shown);
      plain->setReadOnly(edit_.ReadOnly());
    }
  }
  Edit& edit_;
};

class StaticView final : public QtView {
 public:
  StaticView(Static& s, QWidget* w) : QtView(s, w), static_(s) {}

 private:
  void SyncState() override {
    auto* label = static_cast<QLabel*>(widget_.data());
    const DWORD s = static_.Style();
    label->setText((s & SS_NOPREFIX) ? ToQ(static_.Text()) : LabelText(static_.Text()));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(static_.Kind() != SS_SIMPLE && static_.Kind() != SS_LEFTNOWORDWRAP);
    Qt::Alignment a = static_.Kind() == SS_CENTER ? Qt::AlignHCenter : static_.Kind() == SS_RIGHT ? Qt::AlignRight : Qt::AlignLeft;
    a |= (s & SS_CENTERIMAGE) ? Qt::AlignVCenter : Qt::AlignTop;
    label->setAlignment(a);
    COLORREF text = GetSysColor(COLOR_BTNTEXT), back = GetSysColor(COLOR_BTNFACE);
    QueryControlColors(static_, WM_CTLCOLORSTATIC, &text, &back);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, ToQColor(text));
    p.setColor(QPalette::Window, ToQColor(back));
    label->setPalette(p);
    label->setAutoFillBackground(true);
    // A static with an edge (WS_EX_STATICEDGE, WS_EX_CLIENTEDGE) shows the
    // frame its window paints around the client area: the label fills only
    // the client area inside it.
    if (detail::WindowData* w = detail::Find(static_.Handle()))
      if (QWidget* host = label->parentWidget(); host && host->layout())
        host->layout()->setContentsMargins(w->insets.left, w->insets.top, w->insets.right, w->insets.bottom);
  }
  Static& static_;
};

// A combo box's window spans its dropped list, as in Win32, but only its
// field is shown: what lies below the field stays visible and takes the
// clicks. The host is masked to the field whenever it is resized.
class FieldMask final : public QObject {
 public:
  FieldMask(QWidget* host, std::function<int()> fieldHeight)
      : QObject(host), host_(host), fieldHeight_(std::move(fieldHeight)) {
    Apply();
  }
  void Apply() {
    if (host_) host_->setMask(QRect(0, 0, host_->width(), fieldHeight_()));
  }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Resize) Apply();
    return QObject::eventFilter(o, e);
  }

 private:
  QPointer<QWidget> host_;
  std::function<int()> fieldHeight_;
};

// An owner-drawn combo box has no widget: its owner paints the field in the
// model and the layer's own list window shows the dropped list, so its host
// shows the field alone.
class OwnerDrawnComboView final : public ControlView {
 public:
  explicit OwnerDrawnComboView(ComboBox& c) {
    auto* host = static_cast<QWidget*>(detail::Find(c.Handle())->view);
    const HWND h = c.Handle();
    mask_ = new FieldMask(host, [h, host] {
      const ComboBox* combo = FindControlAs<ComboBox>(h);
      return combo ? combo->FieldHeight() : host->height();
    });
    host->installEventFilter(mask_);
  }
  void Sync() override {
    if (mask_) mask_->Apply();
  }

 private:
  QPointer<FieldMask> mask_;
};

class ComboView final : public QtView {
 public:
  ComboView(ComboBox& c, QComboBox* w) : QtView(c, w), combo_(c) {
    const HWND h = c.Handle();
    w->setEditable(!c.DropList());
    QObject::connect(w, qOverload<int>(&QComboBox::activated), [h](int index) { Post(h, ViewEvent::Selected, index); });
    if (QLineEdit* line = w->lineEdit())
      QObject::connect(line, &QLineEdit::textEdited, [this, h](const QString& t) {
        combo_.pendingTexts.push_back(FromQ(t));
        Post(h, ViewEvent::TextEdited);
      });
    w->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    static_cast<QVBoxLayout*>(w->parentWidget()->layout())->addStretch(1);
    w->parentWidget()->installEventFilter(new FieldMask(w->parentWidget(), [w] { return w->sizeHint().height(); }));
  }

 private:
  void SyncState() override {
    auto* box = static_cast<QComboBox*>(widget_.data());
    QStringList wanted;
    for (const ListItem& item : combo_.list.items) wanted << ToQ(item.text);
    QStringList shown;
    for (int i = 0; i < box->count(); ++i) shown << box->itemText(i);
    if (shown != wanted) {
      box->clear();
      box->addItems(wanted);
    }
    // As in an edit: while the field's own edits wait in the queue, its text
    // is newer than the model's (a new current row would replace it too).
    if (box->isEditable() && !combo_.pendingTexts.empty()) return;
    box->setCurrentIndex(combo_.CurSel());
    if (box->isEditable() && box->lineEdit()->text() != ToQ(combo_.Text())) box->lineEdit()->setText(ToQ(combo_.Text()));
  }
  ComboBox& combo_;
};

// The row the letters typed into a list find (the widget's own search) is
// picked as by a click, so the model and its parent hear it.
template <class Widget>
class TypeAheadList final : public Widget {
 public:
  explicit TypeAheadList(HWND hwnd) : hwnd_(hwnd) {}
  void keyboardSearch(const QString& search) override {
    const QModelIndex before = this->currentIndex();
    Widget::keyboardSearch(search);
    const QModelIndex found = this->currentIndex();
    if (found.isValid() && found != before) Post(hwnd_, ViewEvent::Selected, found.row());
  }

 private:
  HWND hwnd_;
};

class ListBoxView final : public QtView {
 public:
  ListBoxView(ListBox& l, QListWidget* w) : QtView(l, w), list_(l) {
    const HWND h = l.Handle();
    w->installEventFilter(new ModelKeys(w, ModelKeys::Kind::ListBox));
    w->setSelectionMode(l.Multiple() ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection);
    QObject::connect(w, &QListWidget::itemPressed, [h, w](QListWidgetItem* item) {
      Post(h, ViewEvent::Selected, w->row(item));
    });
    QObject::connect(w, &QListWidget::itemDoubleClicked, [h, w](QListWidgetItem* item) {
      Post(h, ViewEvent::DoubleClicked, w->row(item));
    });
  }

 private:
  void SyncState() override {
    auto* w = static_cast<QListWidget*>(widget_.data());
    const int n = list_.Count();
    bool same = w->count() == n;
    for (int i = 0; same && i < n; ++i) same = w->item(i)->text() == ToQ(list_.list.items[static_cast<std::size_t>(i)].text);
    if (!same) {
      w->clear();
      for (const ListItem& item : list_.list.items) w->addItem(ToQ(item.text));
    }
    for (int i = 0; i < n; ++i) w->item(i)->setSelected(list_.IsSelected(i));
    const int cur = list_.CurSel();
    if (cur >= 0 && cur < n) {
      w->setCurrentRow(cur, QItemSelectionModel::NoUpdate);
      // A new current row (the keyboard's or the program's) is scrolled into view.
      if (cur != shownCurrent_) w->scrollToItem(w->item(cur));
    }
    shownCurrent_ = cur;
  }
  ListBox& list_;
  int shownCurrent_ = -1;
};

// A report-view list as a QTreeWidget of rows: columns with their header
// texts and widths, check boxes, selection and the current row.
class ListViewView final : public QtView {
 public:
  ListViewView(ListView& l, QTreeWidget* w) : QtView(l, w), list_(l) {
    const HWND h = l.Handle();
    w->installEventFilter(new ModelKeys(w, ModelKeys::Kind::List));
    w->setRootIsDecorated(false);
    w->setUniformRowHeights(true);
    w->setAllColumnsShowFocus(true);
    w->setSelectionBehavior(QAbstractItemView::SelectRows);
    w->setSelectionMode(l.SingleSel() ? QAbstractItemView::SingleSelection : QAbstractItemView::ExtendedSelection);
    w->header()->setStretchLastSection(false);
    w->header()->setSectionsClickable(true);
    w->setHeaderHidden(l.Header() == nullptr);
    QObject::connect(w, &QTreeWidget::itemPressed, [h, w](QTreeWidgetItem* item, int) {
      Post(h, ViewEvent::Selected, w->indexOfTopLevelItem(item));
    });
    QObject::connect(w, &QTreeWidget::itemDoubleClicked, [h, w](QTreeWidgetItem* item, int) {
      Post(h, ViewEvent::DoubleClicked, w->indexOfTopLevelItem(item));
    });
    // Only the user changes check states: Sync blocks the widget's signals.
    QObject::connect(w, &QTreeWidget::itemChanged, [h, w](QTreeWidgetItem* item, int column) {
      if (column == 0) Post(h, ViewEvent::Checked, w->indexOfTopLevelItem(item));
    });
    QObject::connect(w->header(), &QHeaderView::sectionClicked, [h](int column) {
      Post(h, ViewEvent::ColumnClicked, column);
    });
  }

 private:
  void SyncState() override {
    auto* w = static_cast<QTreeWidget*>(widget_.data());
    const int columns = std::max<int>(1, static_cast<int>(list_.columns.size()));
    w->setColumnCount(columns);
    QStringList labels;
    for (const ListViewColumn& c : list_.columns) labels << ToQ(c.text);
    w->setHeaderLabels(labels);
    for (int c = 0; c < static_cast<int>(list_.columns.size()); ++c)
      if (w->columnWidth(c) != list_.columns[static_cast<std::size_t>(c)].width)
        w->setColumnWidth(c, list_.columns[static_cast<std::size_t>(c)].width);
    const int n = static_cast<int>(list_.items.size());
    while (w->topLevelItemCount() > n) delete w->takeTopLevelItem(w->topLevelItemCount() - 1);
    while (w->topLevelItemCount() < n) w->addTopLevelItem(new QTreeWidgetItem);
    for (int i = 0; i < n; ++i) {
      const ListViewItem& item = list_.items[static_cast<std::size_t>(i)];
      QTreeWidgetItem* row = w->topLevelItem(i);
      for (int c = 0; c < columns; ++c) {
        const QString text = c < static_cast<int>(item.texts.size()) ? ToQ(item.texts[static_cast<std::size_t>(c)]) : QString();
        if (row->text(c) != text) row->setText(c, text);
      }
      if (list_.CheckBoxes()) row->setCheckState(0, list_.IsChecked(i) ? Qt::Checked : Qt::Unchecked);
      row->setSelected((item.state & LVIS_SELECTED) != 0);
      if (item.state & LVIS_FOCUSED) {
        w->setCurrentItem(row, 0, QItemSelectionModel::NoUpdate);
        if (i != shownCurrent_) w->scrollToItem(row);
        shownCurrent_ = i;
      }
    }
  }
  ListView& list_;
  int shownCurrent_ = -1;
};

class TabView final : public QtView {
 public:
  TabView(TabControl& t, QTabBar* w) : QtView(t, w), tab_(t) {
    const HWND h = t.Handle();
    w->setDrawBase(false);
    w->setExpanding(false);
    // The model decides (TCN_SELCHANGING may refuse); Sync shows its answer.
    QObject::connect(w, &QTabBar::tabBarClicked, [h](int index) {
      if (index >= 0) Post(h, ViewEvent::Selected, index);
    });
    w->setAutoFillBackground(false);
    static_cast<QVBoxLayout*>(w->parentWidget()->layout())->addStretch(1);
    w->parentWidget()->installEventFilter(new FieldMask(w->parentWidget(), [w] { return w->sizeHint().height(); }));
  }

 private:
  void SyncState() override {
    auto* w = static_cast<QTabBar*>(widget_.data());
    const int n = static_cast<int>(tab_.tabs.size());
    while (w->count() > n) w->removeTab(w->count() - 1);
    while (w->count() < n) w->addTab(QString());
    for (int i = 0; i < n; ++i) {
      const QString text = ToQ(tab_.tabs[static_cast<std::size_t>(i)].text);
      if (w->tabText(i) != text) w->setTabText(i, text);
    }
    w->setCurrentIndex(tab_.CurSel());
  }
  TabControl& tab_;
};

class TrackbarView final : public QtView {
 public:
  TrackbarView(Trackbar& t, QSlider* w) : QtView(t, w), track_(t) {
    const HWND h = t.Handle();
    w->setOrientation(t.Vertical() ? Qt::Vertical : Qt::Horizontal);
    w->setTickPosition(QSlider::TicksBelow);
    QObject::connect(w, &QSlider::valueChanged, [h](int value) { Post(h, ViewEvent::Position, value); });
  }

 private:
  void SyncState() override {
    auto* w = static_cast<QSlider*>(widget_.data());
    w->setRange(track_.Min(), std::max(track_.Min(), track_.Max()));
    w->setValue(track_.Pos());
  }
  Trackbar& track_;
};

class ProgressView final : public QtView {
 public:
  ProgressView(Progress& p, QProgressBar* w) : QtView(p, w), progress_(p) {
    w->setTextVisible(false);
    w->setOrientation((p.Style() & PBS_VERTICAL) ? Qt::Vertical : Qt::Horizontal);
  }

 private:
  void SyncState() override {
    auto* w = static_cast<QProgressBar*>(widget_.data());
    w->setRange(progress_.Min(), std::max(progress_.Min(), progress_.Max()));
    w->setValue(std::clamp(progress_.Pos(), w->minimum(), w->maximum()));
    // The style's bar cannot take the program's colours: the window then
    // shows what the layer paints.
    const bool own = progress_.OwnColours();
    if (w->isHidden() != own) {
      w->setHidden(own);
      if (own) InvalidateRect(progress_.Handle(), nullptr, true);
    }
  }
  Progress& progress_;
};

// A date or time editor in the picker's format; the user's change goes to
// the model as "yyyy-MM-dd HH:mm:ss".
class DateTimeView final : public QtView {
 public:
  DateTimeView(DateTimePick& p, QDateTimeEdit* w) : QtView(p, w), pick_(p) {
    w->setDisplayFormat(p.TimeFormat() ? QStringLiteral("h:mm:ss AP")
                        : (p.Style() & DTS_LONGDATEFORMAT) ? QStringLiteral("dddd, MMMM d, yyyy")
                                                            : QStringLiteral("M/d/yyyy"));
    QObject::connect(w, &QDateTimeEdit::dateTimeChanged, [this, h = p.Handle()](const QDateTime& t) {
      pick_.pendingTexts.push_back(FromQ(t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))));
      Post(h, ViewEvent::TextEdited);
    });
  }

 private:
  void SyncState() override {
    const SYSTEMTIME& t = pick_.Time();
    static_cast<QDateTimeEdit*>(widget_.data())
        ->setDateTime(QDateTime(QDate(t.wYear, t.wMonth, t.wDay), QTime(t.wHour, t.wMinute, t.wSecond)));
  }
  DateTimePick& pick_;
};

// Two arrow buttons; each click is a step the model may refuse.
class UpDownView final : public QtView {
 public:
  UpDownView(UpDown& u, QWidget* w) : QtView(u, w) {
    const HWND h = u.Handle();
    const bool horizontal = (u.Style() & UDS_HORZ) != 0;
    QBoxLayout* layout = horizontal ? static_cast<QBoxLayout*>(new QHBoxLayout(w)) : new QVBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The up (or right) arrow steps towards the maximum.
    const std::pair<Qt::ArrowType, int> arrows[] = {
        horizontal ? std::pair{Qt::LeftArrow, -1} : std::pair{Qt::UpArrow, 1},
        horizontal ? std::pair{Qt::RightArrow, 1} : std::pair{Qt::DownArrow, -1}};
    for (const auto& [arrow, step] : arrows) {
      auto* b = new QToolButton(w);
      b->setArrowType(arrow);
      b->setAutoRepeat(true);
      b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
      QObject::connect(b, &QToolButton::clicked, [h, step = step] { Post(h, ViewEvent::Step, step); });
      layout->addWidget(b);
    }
  }

 private:
  void SyncState() override {}
};

}  // namespace

std::unique_ptr<ControlView> CreateQtView(Control& control) {
  detail::WindowData* w = detail::Find(control.Handle());
  if (!w || !w->view) return nullptr;
  if (auto* b = dynamic_cast<Button*>(&control)) return std::make_unique<ButtonView>(*b, ButtonView::Make(*b));
  if (auto* e = dynamic_cast<Edit*>(&control)) return std::make_unique<EditView>(*e, EditView::Make(*e));
  if (auto* s = dynamic_cast<Static*>(&control)) return std::make_unique<StaticView>(*s, new QLabel);
  if (auto* c = dynamic_cast<ComboBox*>(&control)) {
    if (c->OwnerDraw()) return std::make_unique<OwnerDrawnComboView>(*c);
    return std::make_unique<ComboView>(*c, new QComboBox);
  }
  if (auto* l = dynamic_cast<ListBox*>(&control))
    return std::make_unique<ListBoxView>(*l, new TypeAheadList<QListWidget>(l->Handle()));
  if (auto* v = dynamic_cast<ListView*>(&control))
    return std::make_unique<ListViewView>(*v, new TypeAheadList<QTreeWidget>(v->Handle()));
  if (auto* t = dynamic_cast<TabControl*>(&control)) return std::make_unique<TabView>(*t, new QTabBar);
  if (auto* t = dynamic_cast<Trackbar*>(&control)) return std::make_unique<TrackbarView>(*t, new QSlider);
  if (auto* p = dynamic_cast<Progress*>(&control)) return std::make_unique<ProgressView>(*p, new QProgressBar);
  if (auto* u = dynamic_cast<UpDown*>(&control)) return std::make_unique<UpDownView>(*u, new QWidget);
  if (auto* d = dynamic_cast<DateTimePick*>(&control)) return std::make_unique<DateTimeView>(*d, new QDateTimeEdit);
  return nullptr;
}

QWidget* NativeWidget(HWND control) {
  Control* c = FindControl(control);
  auto* view = c ? dynamic_cast<QtView*>(c->view.get()) : nullptr;
  return view ? view->Widget() : nullptr;
}

QWidget* HostWidget(HWND window) {
  detail::WindowData* w = detail::Find(window);
  return w && ActiveBackend() == BackendKind::Qt ? static_cast<QWidget*>(w->view) : nullptr;
}

}  // namespace os::ui
