// A translator for the one context Debian's qtbase_zh_CN lacks (the file icon provider's
// kind names), consulted after Qt's own.
#include "ui/file_dialog_words.h"

#include <QCoreApplication>
#include <QTranslator>
#include <array>
#include <string_view>

namespace ui {

namespace {

struct Word {
    std::string_view english;
    std::string_view chinese;
};

constexpr std::array<Word, 5> kIconProviderWords{{
    {"Folder", "文件夹"},
    {"Drive", "驱动器"},
    {"File", "文件"},
    {"%1 File", "%1 文件"},
    {"Alias", "快捷方式"},
}};

// Loads no file and answers from the table alone; isEmpty reports false because the table always
// holds words.
class FileDialogWords final : public QTranslator {
public:
    using QTranslator::QTranslator;
    [[nodiscard]] bool isEmpty() const override { return false; }
    [[nodiscard]] QString translate(const char* context, const char* source, const char*,
                                    int) const override {
        // Only an exact source in the icon provider's context is matched. Any other text gets an
        // empty answer, which leaves it to other translators or the English source.
        if (context == nullptr || source == nullptr ||
            std::string_view(context) != "QAbstractFileIconProvider")
            return {};
        for (const Word& w : kIconProviderWords)
            if (w.english == source) return QString::fromUtf8(w.chinese);
        return {};
    }
};

}  // namespace

void installFileDialogWords() {
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr) return;
    const QString name = QStringLiteral("qorvelFileDialogWords");
    // The object name marks an installed copy, so a second call finds it among the application's
    // children and stops. The application, as parent, owns the translator.
    if (app->findChild<QTranslator*>(name) != nullptr) return;
    auto* t = new FileDialogWords(app);
    t->setObjectName(name);
    QCoreApplication::installTranslator(t);
}

}  // namespace ui
