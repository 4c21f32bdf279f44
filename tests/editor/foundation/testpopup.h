#pragma once

// A pop-up with the editor's look for the tests of its focus.
#include "popuplook.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

// A pop-up made once and shown again, as the editor's are: a close label, a title, a content
// field and its OK.
struct Popup
{
    QDialog dialog;
    QLineEdit *title = nullptr;
    QTextEdit *content = nullptr;
    QPushButton *ok = nullptr;

    Popup()
    {
        auto *background = new QWidget(&dialog);
        auto *outer = new QVBoxLayout(&dialog);
        outer->addWidget(background);
        auto *layout = new QVBoxLayout(background);
        auto *close = new QLabel(QStringLiteral("×"), background);
        close->setObjectName(QStringLiteral("label_popup_close"));
        layout->addWidget(close);
        title = new QLineEdit(background);
        title->setObjectName(QStringLiteral("title"));
        layout->addWidget(title);
        content = new QTextEdit(background);
        content->setObjectName(QStringLiteral("content"));
        layout->addWidget(content);
        ok = new QPushButton(QStringLiteral("确定"), background);
        ok->setObjectName(QStringLiteral("ok"));
        layout->addWidget(ok);
        QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
        PopupLook::apply(&dialog, background);
        dialog.resize(300, 240);
    }
    QString textOf(const QString &name) const
    {
        if (name == title->objectName())
            return title->text();
        if (name == content->objectName())
            return content->toPlainText();
        return QString();
    }
};
