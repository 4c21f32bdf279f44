#pragma once

#include "cpageeditorbase.h"
#include "courserecords.h"
#include "gatewayrecords.h"
#include "newcharrecords.h"
#include "subpagestripeditor.h"

#include <QFont>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

class CLessonShiZiDialog;
struct CardMediaSlot;
class CShengZiChooseBuShouDialog;
class CShiZiShengZiDialog;
class QAbstractButton;
class QButtonGroup;
class QCompleter;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace Ui {
class CShengZiRenShiDialog;
}

// The new-character card (page keys "shengzi" and "ydShengzi"): one card per character of the
// page, the characters listed in the window's character strip. The card on screen belongs to the
// strip's current label; the others wait in m_shengZiInfoList. It looks characters, words and
// radicals up in the dictionary, asks the window for its media (target key "shengzi", its own
// folders), and opens the new-character entry dialog and the lesson text with marked characters.
class CShengZiRenShiDialog : public CPageEditorBase, public SubPageStripEditor
{
    Q_OBJECT

public:
    explicit CShengZiRenShiDialog(QWidget *parent = nullptr);
    ~CShengZiRenShiDialog() override;

    // ---- the window's character strip
    StripKind stripKind() const override { return CharacterCards; }
    void setStripLayout(QWidget *stripWidget, QHBoxLayout *stripLayout) override;
    bool clearStripLayout() override { return clearShengZiRenShiLayout(); }
    QLabel *currentStripLabel() const override { return currentSzLabel; }
    void setCurrentStripLabel(QLabel *label) override { currentSzLabel = label; }
    int currentStripIndex() const override { return m_iCurrentSzIndex; }
    void setCurrentStripIndex(int index) override { m_iCurrentSzIndex = index; }
    QList<SubPage> subPages() const override;
    void removeSubPage(const QString &key) override;
    void storeSubPage(const QString &key) override;
    void showSubPage(const QString &key) override { setChangeLabelPageInfo(key); }
    void clearSubPageForm() override { onPushButtonClearClicked(); }
    void addEmptyRows() override;
    void setChangeLabel(bool change) override { m_bChangeLabel = change; }
    QLineEdit *readingLineEdit() const override;
    void setMediaPath(bool bFontSrc) override;

    // ---- the page editor
    TextTools textTools() const override { return {}; }
    void setStripTexts(const QStringList &texts) override { m_shengZiOrderList = texts; }
    // The card asks with "shengzi" (both page keys) and answers itself.
    QList<MediaTarget> mediaTargets() const override;
    // The card's folder of a media kind (1 picture, 2 video, 3 audio), below the project's
    // "/vemoyw/html" folder, as setMediaPath set it.
    QString mediaFolder(int mediaKind) const override;

    // ---- rows (word, memory aid, look-alike)
    void addZuCiWidget(const QString &word, const QString &audio, int height);
    void addJiFaWidget(const QString &text, const QString &picture, int height);
    void addBianYongWidget(const QString &character, const QString &one, const QString &two, const QString &three,
                           int height);
    void clearZuCiWidget();
    void clearJiFaWidget();
    void clearBianYongWidget();
    // Empties the window's strip before a page is read; always true.
    bool clearShengZiRenShiLayout();

    const QList<struShengZiInfo> &shengZiInfoList() const { return m_shengZiInfoList; }
    QStringList completerEntries() const { return m_completerList; }
    QCompleter *completer() const;
    CShengZiChooseBuShouDialog *chooser() const { return m_chooseBuShouDialog; }
    CShiZiShengZiDialog *entryDialog() const { return m_entryDialog; }
    CLessonShiZiDialog *lessonTextDialog() const { return m_lessonTextDialog; }
    // The lesson text's data file of the page on screen: beside the page's data file.
    QString lessonTextFile() const;

    // The strip label of the card on screen and its place; written by the window.
    QPointer<QLabel> currentSzLabel;
    int m_iCurrentSzIndex = -1;
    bool m_bChangeLabel = false;

signals:
    // The lesson text dialog was saved (its file path).
    void lessonTextSaved(QString strJsonDir);

public slots:
    void onPushButtonClearClicked();
    void lineEditTextChanged(QString strChangeText);
    void onTextChoosed(QString strWordAndPinyin);
    void onButtonGroupClick(QAbstractButton *pButton);
    void selectionLineEditChanged();
    void zuCiEditingFinished();
    void zaoJuEditingFinished();
    void importFileSucceed(QString strImage) override;
    void setShengZiRenShiValue(QString strJsonDir);
    void importShengZiRenShiValue(QString strJsonDir);
    void importYdShengZiRenShiValue(QString strJsonDir);
    void setYdShengZiRenShiValue(QString strJsonDir);
    void chooseWordBuShou();
    void saveChangeLabelPageInfo(QString strChangeText);
    void setChangeLabelPageInfo(QString strCurrentText);
    void changeLabelText();
    void returnShowFirstShengZi();
    void onPushButtonShengDiao(QString strType);
    void on_pushButton_search_clicked();
    // The openers of the entry dialog and the lesson text.
    void on_pushButton_luru_clicked();
    void on_pushButton_kewen_clicked();

protected:
    void loadPage(const QString &pageKey, const QString &dataFile) override;
    void savePage(const QString &pageKey, const QString &dataFile) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    using MediaAnswer::importFileSucceed;

    void showMedia(QLabel *label, QLabel *deleteLabel, const QString &name, const QString &filledStyle);
    void emptyMedia(QLabel *label);
    void deleteCardMedia(const CardMediaSlot &slot);
    void requestUpload(const QString &tag, int mediaKind);

    QWidget *makeRow(QWidget *section, QVBoxLayout *layout, const QString &rowPrefix, int height, int spacing,
                     QString *suffix);
    QLabel *rowMediaLabel(QWidget *row, const QString &name, const QString &file, bool audio);
    QLabel *rowMediaDeleteLabel(QWidget *row, const QString &name, bool filled);
    QLabel *rowDeleteLabel(QWidget *row, const QString &name);
    QLineEdit *rowLineEdit(QWidget *row, const QString &name, const QString &text, const QString &placeholder,
                           bool openRight);
    void removeRow(QPointer<QWidget> &row, QWidget *section);
    void clearSection(QWidget *section, QVBoxLayout *layout);
    void deleteRowMedia(bool audio);
    void setRowMediaEmpty(QLabel *label, QLabel *deleteLabel, bool audio);
    static QList<QWidget *> rowsOf(QVBoxLayout *layout);
    template <typename T>
    static T *rowChild(QWidget *row, const char *action);

    void togglePinYin();
    // False when the character typed was refused (another card has it).
    bool syncCurrentLabel();
    // Cards are stored under their character: one typed that another card of the strip has
    // would take that card's place, so it is refused where it is typed (with a notice).
    bool heldByAnotherCard(const QString &character) const;
    void refuseRepeatedCharacter(const QString &character);
    // Labels of one character take its records in order (as the save writes them): which of
    // them the label on screen is, and the record of the n-th (the last one when there are
    // fewer; -1 when none).
    int currentOccurrence(const QString &character) const;
    int recordOf(const QString &character, int occurrence) const;
    void adoptEnteredCharacters();
    QString htmlRoot() const;

    Ui::CShengZiRenShiDialog *ui;
    CShengZiChooseBuShouDialog *m_chooseBuShouDialog = nullptr;
    CShiZiShengZiDialog *m_entryDialog = nullptr;
    CLessonShiZiDialog *m_lessonTextDialog = nullptr;
    QButtonGroup *m_buttonGroup = nullptr;
    QFont m_font;
    QPointer<QLineEdit> m_currentLineEdit;
    QPointer<QLabel> m_rowMediaLabel;
    QPointer<QLabel> m_rowMediaDeleteLabel;
    QString m_strFileName;
    QPointer<QWidget> m_zuciRowWidget;
    QPointer<QWidget> m_jifaRowWidget;
    QPointer<QWidget> m_bianyongRowWidget;
    QPointer<QLineEdit> m_firstZuciLineEdit;
    QWidget *m_shengZiStripWidget = nullptr;
    QHBoxLayout *m_shengZiStripLayout = nullptr;
    int m_rowCounter = 0;
    QHash<QString, QString> m_emptyStyles;   // media label -> its empty icon

    QList<struShengZiInfo> m_shengZiInfoList;
    QStringList m_shengZiOrderList;
    QString m_strPicPath;
    QString m_strVideoPath;
    QString m_strWavePath;

    // look-ups
    struShengZiInfo m_lookupShengZiInfo;
    QStringList m_completerList;
    QPointer<QCompleter> m_pCompleter;
    bool m_bCompleterMade = false;
    bool bTextChoose = false;
    QString m_strChooseShengZi;
    QList<struShengCi> m_zuCiInfoList;
    QList<struBianYongInfo> m_bianYongInfoList;
    QString m_strZaoJuCi;
    QString m_strZaoJu;
    QString m_strSelectText;
    int m_iSelectStart = 0;
    int m_iSelectEnd = 0;
    int m_iSelectLength = 0;
};
