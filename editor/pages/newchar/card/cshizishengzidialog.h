#pragma once

#include "courserecords.h"
#include "gatewayrecords.h"
#include "newcharrecords.h"
#include "typedbox.h"
#include "typedfields.h"

#include <QDialog>
#include <QFont>
#include <QPointer>

#include <functional>

class QAbstractButton;
class QButtonGroup;
class QCompleter;
class QLabel;
class QLineEdit;
class QListWidgetItem;

namespace Ui {
class CShiZiShengZiDialog;
}

// The new-character entry dialog: the teacher enters new characters one at a time (reading from
// the dictionary, radical, structure, strokes, words, memory aids, look-alike rows, sentence,
// media picked from the disk and copied into the page's "/keWen/shengZi/" folders). Opened from
// the new-character card ("录入生字"); "完成" hands the characters to the card, also those entered
// when the program ends.
class CShiZiShengZiDialog : public QDialog, public TypedBox
{
    Q_OBJECT
    Q_INTERFACES(TypedBox)

public:
    explicit CShiZiShengZiDialog(QWidget *parent = nullptr);
    ~CShiZiShengZiDialog() override;

    // An empty form and no characters: a new entry session.
    void startEntry();
    const QList<struShengZiInfo> &records() const { return m_records; }
    // The page's folders of this dialog's media (kind "images/", "media/", "songs/") below
    // strCurProjectPath; "" when the page's folder part is not plain.
    static QString mediaFolder(const QString &subFolder);
    // The entered characters, their media moved into the card's folders (below htmlRoot; a
    // name taken there gets a new name); the dialog keeps none afterwards.
    QList<struShengZiInfo> takeRecords(const QString &htmlRoot, const QString &pictureFolder,
                                       const QString &videoFolder, const QString &audioFolder);

    // Test seam: how a media file is chosen (caption, start folder, filter); an empty
    // function puts the open-file dialog back.
    using FileChooser = std::function<QString(QWidget *parent, const QString &caption, const QString &dir,
                                              const QString &filter)>;
    static void setFileChooser(const FileChooser &chooser);

    // The characters entered in this session and what the form holds of the one on show.
    QString typedText() const override;
    void confirmTyped() override { finishEntry(); }

    // Rows of the three lists (row 0 of the form included).
    int zuCiRowCount() const;
    int jiFaRowCount() const;
    int bianYongRowCount() const;

signals:
    // "完成": the entered characters are ready (records()).
    void addShiZiShengZi();

public slots:
    void onPushButtonClearClicked();
    void lineEditTextChanged(QString strChangeText);
    void onTextChoosed(QString strWordAndPinyin);
    void onButtonGroupClick(QAbstractButton *pButton);
    void selectionLineEditChanged();
    void zuCiEditingFinished();
    void zaoJuEditingFinished();
    void importFileSucceed(int iIndex);
    void importFileFailed(int iIndex);
    void importFileByVideo(QString strContent);
    void importFileByPicture(QString strContent);
    void importFileByVoice(QString strContent);
    void chooseWordBuShou();
    void saveChangeLabelPageInfo(QString strChangeText);
    void setChangeLabelPageInfo(QString strCurrentText);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void importFile(const QString &tag, const QString &kind, const QString &caption, const QString &filter,
                    const QString &subFolder);
    void addZuCiRow(const QString &word, const QString &audio);
    void addJiFaRow(const QString &text, const QString &picture);
    void addBianYongRow(const QString &character, const QString &one, const QString &two, const QString &three);
    int countRows(QWidget *container, const char *action) const;
    void relayoutRows(QWidget *container);
    void deleteRow(QWidget *container, const QString &suffix);
    void setMediaFilled(QLabel *label, QLabel *deleteLabel, const QString &name);
    void setMediaEmpty(QLabel *label, QLabel *deleteLabel);
    void deleteMedia(QLabel *label, QLabel *deleteLabel, const QString &subFolder);
    // Empties the form without touching files (next character, switching); the character too
    // unless told otherwise.
    void resetForm(bool clearCharacter = true);
    void storeCurrent();
    void refreshCharacterList();
    void togglePinYin();
    void finishEntry();

    Ui::CShiZiShengZiDialog *ui;
    QButtonGroup *m_buttonGroup = nullptr;
    QPointer<QCompleter> m_completer;
    bool m_completerMade = false;
    bool m_chosen = false;
    QString m_chosenCharacter;
    struShengZiInfo m_lookup;
    QList<struShengZiInfo> m_records;
    QPointer<QLineEdit> m_currentLineEdit;
    QString m_selectedText;
    int m_selectionStart = 0;
    int m_cursorPosition = 0;
    int m_selectionLength = 0;
    QPointer<QLabel> m_rowMediaLabel;
    QPointer<QLabel> m_rowMediaDeleteLabel;
    QString m_fileName;
    QString m_importKind;
    QFont m_rowFont;
    int m_rowCounter = 0;
    TypedFields m_typed;
};
