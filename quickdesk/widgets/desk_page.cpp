// The quick-desktop page widget: the icon view, its pages, the add and refresh buttons.
#include "quickdesk/widgets/desk_page.h"

#include <QApplication>
#include <QFileDialog>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QProcess>

#include "appcontext/app_context.h"
#include "platform/desktop/launcher.h"
#include "quickdesk/desk_layout.h"
#include "quickdesk/desktop_folders.h"
#include "quickdesk/launch_plan.h"
#include "ui/colours.h"
#include "ui/file_dialog_words.h"
#include "ui/layout_table.h"
#include "ui/picture_button.h"
#include "ui/pictures.h"

static void initQuickdeskPictures() { Q_INIT_RESOURCE(quickdesk_pictures); }

namespace quickdesk {

namespace {

// The loading text and picture are placed in page coordinates; a posted message stays for
// kMessageMs, one second.
constexpr QSize kDotSize{16, 16};
const QPoint kLoadingTextAt{85, 100};
const QPoint kLoadingPictureAt{50, 120};
constexpr int kMessageMs = 1000;

// A function-local static, made on first use and kept until the program ends, so it outlives every
// page built with the short constructor and is shared by all of them.
const IconSource& systemIcons() {
    static const SystemIconSource source;  // stateless
    return source;
}

// QFileDialog answers an empty string when the user cancels, and QuickDesk::addProgram takes that
// empty path as a cancel. The first filter, "*", lets any file be chosen.
QString defaultChooseFile(QWidget* parent) {
    ui::installFileDialogWords();
    return QFileDialog::getOpenFileName(parent, QStringLiteral("选择文件"), QString(),
                                        QStringLiteral("可执行文件(*);;启动器文件(*.desktop)"));
}

// startDetached starts the program without the page waiting on it, and answers false when it could
// not be started.
bool defaultRunProgram(const QString& program, const QStringList& arguments) {
    return QProcess::startDetached(program, arguments);
}

}  // namespace

ui::AnimObject deskMessagePattern(const QString& text) {
    ui::AnimObject o = ui::textTemplate();
    o.text = text;
    o.colour = QColor(0xff, 0x9b, 0x9b);
    return o;
}

// desk_ is built before context_ because members are initialised in declaration order. build()
// runs last because layoutDesktopPage(0) at its end already reads desk_. The chooser and runner
// default to the dialog and QProcess, and setFileChooser and setProgramRunner can replace them.
DeskPage::DeskPage(appcontext::AppContext& context, QStringList folders, const IconSource& icons,
                   QWidget* parent)
    : ui::AnimationBox(parent),
      desk_(context, icons, std::move(folders)),
      context_(context),
      chooseFile_(defaultChooseFile),
      runProgram_(defaultRunProgram) {
    build();
}

DeskPage::DeskPage(appcontext::AppContext& context, QWidget* parent)
    : DeskPage(context, desktopFolders(context.paths.environment()), systemIcons(), parent) {}

DeskPage::~DeskPage() = default;

void DeskPage::build() {
    // The static makes the resource registration run once per process, before the first
    // ui::picture lookup below. Q_INIT_RESOURCE may not be used inside a namespace, which is why
    // it sits in a free function at file scope.
    static const bool resources = (initQuickdeskPictures(), true);
    (void)resources;
    setObjectName(QStringLiteral("mydesk"));
    setFixedSize(ui::kPageSize);
    setMouseTracking(true);
    setBackground(ui::pageBackground());
    ui::AnimObject strip;
    strip.picture = ui::picture(QStringLiteral("desk_strip"), {310, 100});
    // The strip's top band at y 420 is where kDeskMessageAt puts the page's short messages.
    create(strip, QPoint(5, 420));

    iconView_ = new QListWidget(this);
    iconView_->setObjectName(QStringLiteral("biao"));
    iconView_->setGeometry(2, 8, kListWidth, 385);
    iconView_->setViewMode(QListView::IconMode);
    iconView_->setIconSize({kIconSize, kIconSize});
    // Five columns fill the list's width. A name's room is the column less the item's text
    // margins (about 8 pixels): at 11 pixels five Chinese characters fit, where at the
    // default size "带参数测试" broke before its last character.
    iconView_->setGridSize({kListWidth / 5, 76});
    QFont names = iconView_->font();
    names.setPixelSize(11);
    iconView_->setFont(names);
    // Static movement keeps the icons from being dragged out of their grid. Adjust lays them out
    // again when the view is resized.
    iconView_->setMovement(QListView::Static);
    iconView_->setResizeMode(QListView::Adjust);
    iconView_->setWordWrap(true);
    iconView_->setSelectionMode(QAbstractItemView::SingleSelection);
    iconView_->setContextMenuPolicy(Qt::CustomContextMenu);
    iconView_->setStyleSheet(QStringLiteral("QListWidget{background:%1;color:white;border:none;}")
                                 .arg(ui::fromWinColour(ui::kPanelGrey).name()));
    // The clicked item is not passed on: startSelected reads the selection, which the double-click
    // has already set.
    connect(iconView_, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem*) { startSelected(); });

    menu_ = new QMenu(QStringLiteral("桌面"), this);
    menu_->setObjectName(QStringLiteral("桌面"));
    menu_->addAction(QStringLiteral("运行本程序"), this, &DeskPage::startSelected);
    menu_->addAction(QStringLiteral("打开文件位置"), this, &DeskPage::openSelectedFolder);
    // The menu opens only over an item, so a right-click on empty space shows nothing. The
    // position arrives in viewport coordinates, which is what itemAt takes, so it is mapped from
    // the viewport.
    connect(iconView_, &QWidget::customContextMenuRequested, this, [this](QPoint at) {
        if (iconView_->itemAt(at)) menu_->popup(iconView_->viewport()->mapToGlobal(at));
    });

    auto button = [this](const char* name, const char* picture, const char* tip) {
        auto* b = new ui::PictureButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->resize(20, 20);
        b->setPictures(ui::statePictures(QString::fromLatin1(picture), {20, 20}));
        b->setToolTip(QString::fromUtf8(tip));
        return b;
    };
    addButton_ = button("jiaButton", "desk_add", "添加程序到快捷桌面");
    refreshButton_ = button("shuaxinButton", "desk_refresh", "如果您已安装了新的程序点此刷新桌面");
    connect(addButton_, &QAbstractButton::clicked, this, &DeskPage::addProgram);
    // The button stays disabled while the rescan runs, because load() pumps events and a second
    // click could otherwise arrive meanwhile.
    connect(refreshButton_, &QAbstractButton::clicked, this, [this] {
        refreshButton_->setEnabled(false);
        loadQuickDesktop(true);
        refreshButton_->setEnabled(true);
    });
    // Before any load there are no items, so this only places the buttons, with no dots, for zero
    // pages.
    layoutDesktopPage(0);
}

// loadingText_ below 0 means nothing is shown, so repeated calls do not stack a second text and
// picture.
void DeskPage::showLoading() {
    iconView_->hide();
    if (loadingText_ < 0) {
        ui::AnimObject okwt;
        okwt.text = QStringLiteral("正在加载桌面请稍候...");
        okwt.colour = Qt::white;
        loadingText_ = create(okwt, kLoadingTextAt);
        okwt.picture = ui::picture(QStringLiteral("desk_loading"), {220, 20});
        loadingPicture_ = create(okwt, kLoadingPictureAt);
    }
}

// Both numbers go back to -1, which makes isLoading() false and lets the next showLoading create
// fresh objects.
void DeskPage::hideLoading() {
    if (loadingText_ >= 0) remove(loadingText_);
    if (loadingPicture_ >= 0) remove(loadingPicture_);
    loadingText_ = loadingPicture_ = -1;
    iconView_->show();
}

void DeskPage::loadQuickDesktop(bool rescan) {
    // Asked for again from inside the running scan's event pump: that scan shows the result.
    if (desk_.scanning()) return;
    showLoading();
    // The scan lets window events run between launchers so the panel stays responsive; an
    // add meanwhile would work from the icon list the scan is changing.
    addButton_->setEnabled(false);
    const bool saved = desk_.load(rescan, [] { QCoreApplication::processEvents(); });
    addButton_->setEnabled(true);
    if (!saved) return;  // the loading text stays: the icons could not be kept
    hideLoading();
    // currentPage() is 0 while there were no items, so the first load opens page 1; later loads
    // stay on the page shown, and setPage clamps it if the items shrank.
    layoutDesktopPage(desk_.currentPage() == 0 ? 1 : desk_.currentPage());
}

// The list holds only the current page's entries. Each item keeps its index over all items in
// Qt::UserRole and its target as tooltip. The dots are then grown or shrunk to the page count.
void DeskPage::layoutDesktopPage(int page) {
    const int n = desk_.itemCount();
    const int current = desk_.setPage(page);
    const int pages = pageCount(n);

    iconView_->clear();
    const EntryRange range = pageEntries(current, n);
    const IconList& icons = desk_.icons();
    const QPixmap fallback = ui::picture(QStringLiteral("desk_program"), {kIconSize, kIconSize});
    // e runs over [first, last) of the whole list, so it indexes names(), files() and icons()
    // directly.
    for (int e = range.first; e < range.last; ++e) {
        const QPixmap px = icons.pixmap(e);
        auto* item =
            new QListWidgetItem(QIcon(px.isNull() ? fallback : px), desk_.names()[e], iconView_);
        item->setData(Qt::UserRole, e);
        item->setToolTip(desk_.files()[e]);
    }

    const PageChrome chrome = pageChrome(pages);
    // Surplus dots are removed from the end, so the dots that stay keep their order, with dot 1
    // first.
    while (int(dots_.size()) > pages) {
        remove(dots_.back());
        dots_.pop_back();
    }
    ui::AnimObject tqTi;
    while (int(dots_.size()) < pages) dots_.push_back(create(tqTi, QPoint()));
    const QPixmap currentDot = ui::picture(QStringLiteral("desk_dot_current"), kDotSize);
    const QPixmap otherDot = ui::picture(QStringLiteral("desk_dot_other"), kDotSize);
    for (int i = 0; i < pages; ++i) {
        move(dots_[size_t(i)], QPoint(chrome.dots[size_t(i)].x, chrome.dots[size_t(i)].y));
        // Dot i is page i + 1. With 3 pages and page 2 current, dots_[1] gets the current picture
        // and the other two the other picture.
        setPicture(dots_[size_t(i)], i + 1 == current ? currentDot : otherDot);
    }
    addButton_->move(chrome.addButton.x, chrome.addButton.y);
    refreshButton_->move(chrome.refreshButton.x, chrome.refreshButton.y);
    update();
}

// Answers the 1-based page of the first dot whose rectangle holds pos, or 0 when none does.
int DeskPage::dotAt(QPoint pos) const {
    for (size_t i = 0; i < dots_.size(); ++i)
        if (objectRect(dots_[i]).contains(pos)) return int(i) + 1;
    return 0;
}

void DeskPage::enterDot(int page) {
    // The relayout happens only for a real page other than the current one, so moving inside the
    // current dot does not rebuild the list on every move event.
    if (page > 0 && page != desk_.currentPage()) layoutDesktopPage(page);
}

// Mouse tracking is set in build, so this runs without a button pressed: hovering over a dot turns
// to its page.
void DeskPage::mouseMoveEvent(QMouseEvent* e) {
    enterDot(dotAt(e->position().toPoint()));
    ui::AnimationBox::mouseMoveEvent(e);
}

void DeskPage::startTarget(const QString& target) {
    // planLaunch decides how the target starts. A program goes to runProgram_; opening with the
    // default handler needs a launcher in the context and otherwise does nothing.
    const LaunchPlan plan = planLaunch(target);
    // Stored earlier, its program since removed: say so rather than do nothing.
    if (plan.kind == LaunchPlan::Nothing) showMessage(QString::fromUtf8(kCannotStartText));
    if (plan.kind == LaunchPlan::RunProgram)
        runProgram_(plan.program, plan.arguments);
    else if (plan.kind == LaunchPlan::OpenWithDefault && context_.services.launcher)
        context_.services.launcher->open(plan.path);
}

void DeskPage::startSelected() {
    const QList<QListWidgetItem*> selected = iconView_->selectedItems();
    if (selected.isEmpty()) return;
    // The list row is the position on the current page, which is exactly what targetAt takes.
    // Under single selection, front() is the only selected item.
    const QString target = desk_.targetAt(iconView_->row(selected.front()));
    if (!target.isEmpty()) startTarget(target);
}

void DeskPage::openSelectedFolder() {
    const QList<QListWidgetItem*> selected = iconView_->selectedItems();
    if (selected.isEmpty()) return;
    // An empty folder, or a context without a launcher, leaves the request unanswered.
    const QString folder = folderOfTarget(desk_.targetAt(iconView_->row(selected.front())));
    if (!folder.isEmpty() && context_.services.launcher) context_.services.launcher->open(folder);
}

void DeskPage::addProgram() {
    // Without a chooser the empty path counts as a cancel, so no message is shown.
    const AddOutcome out = desk_.addProgram(chooseFile_ ? chooseFile_(this) : QString());
    if (out.cancelled) return;
    if (out.added) {
        // Reloading without a rescan brings in the new row and its icon; itemsChanged is emitted
        // only after that reload.
        loadQuickDesktop(false);
        emit itemsChanged();
    }
    // Every outcome that is not a cancel posts its text, the failures and refusals as well as the
    // success.
    showMessage(out.message);
}

void DeskPage::showMessage(const QString& text) {
    // The exists check covers a message that removeAfter has already taken away, so only a live
    // previous message is removed before the new one replaces it.
    if (message_ >= 0 && exists(message_)) remove(message_);
    message_ = create(deskMessagePattern(text), kDeskMessageAt);
    removeAfter(message_, kMessageMs);
}

}  // namespace quickdesk
