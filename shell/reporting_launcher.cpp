/*
 * Turns launch failures into messages for the user: ReportingLauncher forwards each request to the
 * wrapped launcher and, only when that returns false, emits failed with text from openFailureText
 * or toolMissingText.
 */
#include "shell/reporting_launcher.h"

#include <QFileInfo>
#include <QUrl>

namespace shell {

QString openFailureText(const QString& target) {
    const QFileInfo local(target);
    if (local.isDir()) return QStringLiteral("没有找到可以打开文件夹的文件管理器");
    if (local.exists()) return QStringLiteral("没有找到可以打开此文件的程序");
    const QString scheme = QUrl(target).scheme();
    if (scheme == u"http" || scheme == u"https")
        return QStringLiteral("没有找到可以打开网页的浏览器");
    if (scheme == u"mailto") return QStringLiteral("没有找到邮件程序");
    return QStringLiteral("无法打开：") + target;
}

QString toolMissingText(platform::Tool tool) {
    switch (tool) {
        case platform::Tool::TextEditor:
            return QStringLiteral("没有找到记事本（文本编辑器），请先安装一个");
        case platform::Tool::Calculator:
            return QStringLiteral("没有找到计算器，请先安装一个");
        case platform::Tool::FileManager:
            return QStringLiteral("没有找到我的电脑（文件管理器），请先安装一个");
        case platform::Tool::SystemSettings:
            return QStringLiteral("没有找到控制面板（系统设置），请先安装一个");
    }
    // Reached only for a Tool value outside the four cases, giving empty text.
    return {};
}

bool ReportingLauncher::open(const QString& target) {
    if (inner_.open(target)) return true;
    emit failed(openFailureText(target));
    return false;
}

bool ReportingLauncher::startTool(platform::Tool tool) {
    if (inner_.startTool(tool)) return true;
    emit failed(toolMissingText(tool));
    return false;
}

}  // namespace shell
