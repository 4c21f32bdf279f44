#pragma once

#include "cwordpageeditor.h"
#include "intropictureblock.h"
#include "rownames.h"
#include "supplementblock.h"

#include <QList>
#include <QString>
#include <QStringList>

class FlowLayout;

// Word pages one and two: rows of words in one flow layout, the supplement pop-up, and the
// introduction picture whose side picks the page's template variant ("/<family>/<family>1/"
// none, 2 right, 3 left). Their forms name the labels alike.
class CWordIntroPageEditor : public CWordPageEditor
{
    Q_OBJECT

public:
    QList<QWidget *> rows();

public slots:
    void clearFlowLayout();

protected:
    CWordIntroPageEditor(const QString &key, const QString &family, QWidget *parent);

    // After setupUi: the rows go into rowArea; the looks the two pictures show once removed.
    void setUpIntroPage(QWidget *rowArea, const QString &supplementRemovedLook, const QString &introRemovedLook);
    void resetPage() override;
    FlowLayout *dragLayout(QWidget *) const override { return m_flowLayout; }
    // A press on the supplement or introduction labels; false for other names.
    bool introPressed(const QString &name);
    // The window's answer for the supplement or introduction picture; false for other tags.
    bool introPlaced(const QString &tag, const QString &path, const QString &name);
    // The supplement and introduction picture of the page read, the side its folder says.
    void showIntroPage(const QStringList &txt, const QString &modalImg, const QString &bg, const QString &dataFile);
    QWidget *rowOf(QObject *child) const { return childOf(child, m_rowArea); }

    QWidget *m_rowArea = nullptr;
    FlowLayout *m_flowLayout = nullptr;
    RowNames m_rowNames;
    IntroPictureBlock m_intro;
    SupplementBlock m_supplement;

private:
    void switchVariant(int variant);

    QString m_family;
    QString m_supplementRemovedLook;
    QString m_introRemovedLook;
    bool m_introPlaced = false;
};
