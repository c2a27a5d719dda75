// The settings page widget: colour pickers, the note backdrop, start-up and city.
#include "store/widgets/settings_page.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFontInfo>
#include <QLineEdit>
#include <algorithm>

#include "appcontext/app_context.h"
#include "caldav/sync.h"
#include "platform/autostart.h"
#include "syncapp/widgets/sync_account_dialog.h"
#include "ui/colours.h"
#include "ui/contrast.h"
#include "ui/file_dialog_words.h"
#include "ui/layout_table.h"
#include "ui/picture_button.h"
#include "ui/pictures.h"

namespace store {

namespace {

QString lineEditStyle() {
    return QStringLiteral("QLineEdit{background:%1;color:white;border:1px solid #8d96a3;}")
        .arg(ui::fromWinColour(ui::kPanelGrey).name());
}

QString defaultChooseFile(QWidget* parent) {
    ui::installFileDialogWords();
    return QFileDialog::getOpenFileName(parent, QStringLiteral("选择便签背景图片文件"), QString(),
                                        QStringLiteral("图片文件(*.jpg *.gif *.bmp *.png)"));
}

// An example shows the user's colour as chosen; one that would vanish into the dark page (the
// black note colour, the grey-green weekday) gets a chip behind it. The colour stays as stored.
void showExample(ui::AnimationBox& page, int example, const QColor& colour) {
    page.setColour(example, colour);
    const QRect at = page.objectRect(example);
    const QColor behind = ui::pageBackground().toImage().pixelColor(at.center());
    page.setBackdrop(example, ui::readableBackdrop(colour, behind));
}

}  // namespace

ColourPicker::ColourPicker(QWidget* parent) : QPushButton(parent) {
    setFixedSize(42, 20);
    setCursor(Qt::PointingHandCursor);
    // The dialog belongs to the page's window: a child of the swatch would take the swatch's
    // style sheet, and black buttons on black for the default note colour.
    chooser_ = [](const QColor& initial, QWidget* p) {
        return QColorDialog::getColor(initial, p->window());
    };
    connect(this, &QPushButton::clicked, this, [this] {
        const QColor c = chooser_ ? chooser_(colour_, this) : QColor();
        if (c.isValid()) pick(c);
    });
    setColour(Qt::black);
}

void ColourPicker::setColour(const QColor& c) {
    colour_ = c;
    // The focus gets a ring of its own: the style sheet drops the style's focus frame.
    setStyleSheet(QStringLiteral("store--ColourPicker{background:%1;border:1px solid #dde3ea;"
                                 "border-radius:3px;}"
                                 "store--ColourPicker:focus{border:2px solid #1e90ff;}")
                      .arg(c.name()));
}

void ColourPicker::pick(const QColor& c) {
    setColour(c);
    emit colourChanged(c);
}

SettingsPage::SettingsPage(appcontext::AppContext& context, QWidget* parent)
    : ui::AnimationBox(parent), context_(context), chooseFile_(defaultChooseFile) {
    setObjectName(QStringLiteral("myDataGl"));
    setFixedSize(ui::kPageSize);
    setBackground(ui::pageBackground());
    ui::AnimObject tqTi;
    tqTi.colour = Qt::white;
    auto label = [&](std::string_view text, QPoint at) {
        ui::AnimObject l = tqTi;
        l.text = QString::fromUtf8(text);
        return create(l, at);
    };

    for (size_t i = 0; i < kColourRows.size(); ++i) {
        const ColourRow& row = kColourRows[i];
        label(row.label, {10, row.y});
        auto* p = new ColourPicker(this);
        p->setObjectName(QString::number(row.tag));
        p->move(70, row.y - 5);
        const QString tag = p->objectName();
        connect(p, &ColourPicker::colourChanged, this,
                [this, tag](const QColor& c) { onPickerChanged(tag, c); });
        pickers_[i] = p;
        examples_[i] = label(row.example, {120, row.y});
    }

    label("便签背景:", {10, 340});
    backdropBox_ = new QLineEdit(this);
    backdropBox_->setObjectName(QStringLiteral("bqpicfile"));
    backdropBox_->setGeometry(70, 335, 150, 25);
    backdropBox_->setStyleSheet(lineEditStyle());
    auto* open = new QPushButton(QStringLiteral("选择…"), this);
    open->setObjectName(QStringLiteral("bqfileOpen"));
    open->setGeometry(230, 335, 50, 25);
    open->setToolTip(QStringLiteral("选择便签显示窗口背景图片文件"));
    connect(open, &QPushButton::clicked, this, &SettingsPage::chooseBackdrop);

    label("是否开机自启动:", {10, 370});
    startCheck_ = new QCheckBox(QStringLiteral("自启动"), this);
    startCheck_->setObjectName(QStringLiteral("isstart"));
    startCheck_->setStyleSheet(QStringLiteral("QCheckBox{color:white;}"));
    startCheck_->adjustSize();
    startCheck_->move(115, 365);

    label("启动后位置:", {10, 410});
    positionBox_ = new QComboBox(this);
    positionBox_->setObjectName(QStringLiteral("weizhiBox"));
    for (const StartPositionItem& item : kStartPositions)
        positionBox_->addItem(QString::fromUtf8(item.text), item.value);
    positionBox_->adjustSize();
    positionBox_->move(85, 405);
    ui::AnimObject red = tqTi;
    red.colour = QColor(0xFF, 0, 0);
    red.text = QString::fromUtf8(startPositionExplanation(0));
    explanationObject_ = create(red, {165, 410});
    // The longest explanation ("启动后10秒后隐藏在桌面顶部") must stay on the page: the
    // size is lowered until all three fit right of the box.
    const auto allFit = [this] {
        bool fit = true;
        for (int i = 0; i < int(kStartPositions.size()); ++i) {
            setText(explanationObject_, QString::fromUtf8(startPositionExplanation(i)));
            fit = fit && objectRect(explanationObject_).right() <= width() - 2;
        }
        setText(explanationObject_, QString::fromUtf8(startPositionExplanation(0)));
        return fit;
    };
    QFont small = red.font;
    for (int px = QFontInfo(small).pixelSize(); !allFit() && px > 9; --px) {
        small.setPixelSize(px - 1);
        setFont(explanationObject_, small);
    }
    connect(positionBox_, &QComboBox::currentIndexChanged, this, &SettingsPage::refreshExplanation);

    label("所在城市:", {10, 440});
    cityBox_ = new QLineEdit(this);
    cityBox_->setObjectName(QStringLiteral("cityBox"));
    cityBox_->setGeometry(70, 435, 150, 25);
    cityBox_->setStyleSheet(lineEditStyle());

    red.text.clear();
    statusObject_ = create(red, {70, 470});

    // The account has five fields and two buttons: more than the full page holds, so they
    // sit in a dialog of their own, opened from the free corner left of the save button (made
    // first, so Tab reaches it first, in reading order).
    syncAccount_ = new QPushButton(QStringLiteral("同步账户…"), this);
    syncAccount_->setObjectName(QStringLiteral("syncAccountButton"));
    syncAccount_->setGeometry(10, 495, 80, 25);
    syncAccount_->setToolTip(QStringLiteral("与 CalDAV 日历服务器同步提醒和纪念日"));
    syncAccount_->setEnabled(false);
    connect(syncAccount_, &QPushButton::clicked, this, &SettingsPage::openSyncAccount);

    save_ = new ui::PictureButton(this);
    save_->setObjectName(QStringLiteral("sysSaveButton"));
    save_->setGeometry(116, 495, 88, 25);
    save_->setPictures(ui::statePictures(QStringLiteral("button_wide"), save_->size()));
    save_->setText(QStringLiteral("保存设置"));
    save_->setToolTip(QStringLiteral("保存当前系统参数设置"));
    connect(save_, &QAbstractButton::clicked, this, &SettingsPage::save);

    leaveTimer_.setSingleShot(true);
    leaveTimer_.setInterval(kSaveMessageMs);
    connect(&leaveTimer_, &QTimer::timeout, this, &SettingsPage::finished);

    showPage();
}

void SettingsPage::setColourChooser(const ColourPicker::Chooser& chooser) {
    for (ColourPicker* p : pickers_) p->setChooser(chooser);
}

void SettingsPage::showPage() {
    const store::SettingsRecord& s = context_.settings;
    for (size_t i = 0; i < kColourRows.size(); ++i) {
        const QColor c = ui::fromWinColour(s.*(kColourRows[i].field));
        pickers_[i]->setColour(c);
        showExample(*this, examples_[i], c);
    }
    backdropBox_->setText(QString::fromStdString(s.bqbackdrop));
    startCheck_->setChecked(s.startsWithSession());
    const int index = positionBox_->findData(int(s.startwz));
    positionBox_->setCurrentIndex(index < 0 ? 0 : index);
    refreshExplanation();
    cityBox_->setText(QString::fromStdString(s.weathercity));
}

void SettingsPage::onPickerChanged(const QString& tag, const QColor& colour) {
    const int index = exampleIndexOfTag(tag.toStdString());
    if (index < 0) return;
    setText(examples_[size_t(index)], QString::fromUtf8(kColourRows[size_t(index)].example));
    showExample(*this, examples_[size_t(index)], colour);
}

void SettingsPage::refreshExplanation() {
    setText(explanationObject_,
            QString::fromUtf8(startPositionExplanation(positionBox_->currentIndex())));
}

QString SettingsPage::explanationText() const { return text(explanationObject_); }
QString SettingsPage::statusText() const { return text(statusObject_); }

void SettingsPage::setSyncCredentials(SyncCredentials* credentials) {
    credentials_ = credentials;
    syncAccount_->setEnabled(credentials_ != nullptr);
}

void SettingsPage::openSyncAccount() {
    if (!credentials_) return;
    if (!syncDialog_) {
        syncDialog_ = new SyncAccountDialog(caldav::accountFilePath(context_.paths.environment()),
                                            *credentials_, window());
        connect(syncDialog_, &SyncAccountDialog::accountSaved, this,
                &SettingsPage::syncAccountChanged);
        connect(syncDialog_, &SyncAccountDialog::syncRequested, this, &SettingsPage::syncRequested);
    } else {
        syncDialog_->load();
    }
    syncDialog_->setStatusText(syncStatus_);
    syncDialog_->show();
    syncDialog_->raise();
    syncDialog_->activateWindow();
}

void SettingsPage::setSyncStatus(const QString& text) {
    syncStatus_ = text;
    if (syncDialog_) syncDialog_->setStatusText(text);
}

void SettingsPage::chooseBackdrop() {
    const QString path = chooseFile_ ? chooseFile_(this) : QString();
    if (!path.isEmpty()) backdropBox_->setText(path);
}

void SettingsPage::save() {
    // The page shows defaults until the stored settings could be read; saving them now would
    // write defaults over everything the user did not touch.
    if (context_.settingsPending) {
        setText(statusObject_, QString::fromUtf8(kSettingsSaveFailedText));
        return;
    }
    SettingsForm form;
    for (size_t i = 0; i < pickers_.size(); ++i)
        form.colours[i] = ui::toWinColour(pickers_[i]->colour());
    form.backdrop = backdropBox_->text().toStdString();
    form.startWithSystem = startCheck_->isChecked();
    form.startPosition = positionBox_->currentData().toInt();
    form.city = cityBox_->text().toStdString();
    // The memory copy changes first, so the new values hold for this run even if writing fails.
    applyForm(form, context_.settings);
    emit todayColoursChanged();

    const platform::Environment& env = context_.paths.environment();
    const bool entryFollowed =
        form.startWithSystem ? platform::ensureStartupShortcut(context_.paths.programPath(), env)
                             : platform::removeStartupShortcut(env);

    cityBox_->setText(QString::fromStdString(context_.settings.weathercity));
    const bool written = writeSettings(context_.settings, context_.paths);
    // A start-up entry that could not be written or removed is a failed save too: the
    // check box would otherwise claim what the next login does not do.
    setText(statusObject_, QString::fromUtf8(written && entryFollowed ? kSettingsSavedText
                                                                      : kSettingsSaveFailedText));

    emit noteAppearanceChanged();
    leaveTimer_.start();
}

void SettingsPage::hideEvent(QHideEvent* event) {
    // The user went elsewhere while the message showed: do not pull them back.
    leaveTimer_.stop();
    QWidget::hideEvent(event);
}

}  // namespace store
