/*
 * Edits dictation words as rows of a flow layout, each with a text field and an audio label, and
 * converts between these widgets and TingXiePageData. Loading shows the video and the background
 * and hands the rows to m_staged as deferred steps; rows() places what is still waiting, so saving
 * sees the whole page. Apart from m_keptVideo the widgets themselves hold the page's values.
 * Presses on labels reach eventFilter, which requests a media file, and the result comes back
 * through importFileSucceed, where g_currentUploadTag tells which kind it is.
 */
#include "cciyutingxiedialog.h"
#include "controlrole.h"
#include "ui_cciyutingxiedialog.h"

#include "ccikuxuancidialog.h"
#include "dialogrunner.h"
#include "editorglobals.h"
#include "flowlayout.h"
#include "pagelayouttools.h"
#include "wordlooks.h"
#include "wordmedia.h"
#include "wordpagedata.h"

#include <QDebug>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>

namespace {

// Goes with each media request and folder lookup. The number passed along is 1 for the background
// picture, 2 for the video and 3 for the audio of a row, the same in requests and lookups.
const QString kKey = QStringLiteral("tingxie");
// The left border is left out because the word field beside it already draws the line between
// them.
const QString kAudioEmpty = QStringLiteral(
    "QLabel{background-color:#ffffff;border:1px solid #bcbcbc;border-left:0px;border-top-right-radius:8px;"
    "border-bottom-right-radius:8px;image: url(:/shuxie/resource/image/shuxie/upload_voice_n.png);}"
    "QLabel:hover{image: url(:/shuxie/resource/image/shuxie/upload_voice_s.png);}");
const QString kAudioFilled = QStringLiteral(
    "QLabel{background-color:#ffffff;border:1px solid #bcbcbc;border-left:0px;border-top-right-radius:8px;"
    "border-bottom-right-radius:8px;color:#646464;}");

} // namespace

CCiYuTingXieDialog::CCiYuTingXieDialog(QWidget *parent)
    : CPageEditorBase(parent)
    , ui(new Ui::CCiYuTingXieDialog)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("CCiYuTingXieDialog"));
    m_flowLayout = new FlowLayout(ui->widget, 0, 10, 12);
    // Created without a parent, so Qt does not delete it with this editor; the destructor does.
    m_ciKuXuanCiDialog = new CCiKuXuanCiDialog();
    connect(ui->pushButton_add_ciyu, &QPushButton::clicked, this, &CCiYuTingXieDialog::onPushButtonAddCiYu);
    connect(ui->pushButton_load_ciyu, &QPushButton::clicked, this, &CCiYuTingXieDialog::onPushButtonLoadCiYu);
    ui->label_upload_delete->hide();
    ui->widget_video->hide();
    ui->progressBar_video->setValue(100);
    // The delete label of the background is not watched yet: its filter is installed when a
    // picture is shown and removed when the picture goes.
    ui->label_upload_pic->installEventFilter(this);
    ui->label_video->installEventFilter(this);
    ui->label_delete->installEventFilter(this);
}

CCiYuTingXieDialog::~CCiYuTingXieDialog()
{
    delete m_ciKuXuanCiDialog;
    delete ui;
}

QList<MediaTarget> CCiYuTingXieDialog::mediaTargets() const
{
    return {MediaTarget{kKey, const_cast<CCiYuTingXieDialog *>(this)}};
}

// The page key is not used: the data file alone decides what is loaded, and the media calls work
// with kKey.
void CCiYuTingXieDialog::loadPage(const QString &, const QString &dataFile)
{
    importCiYuTingXieValue(dataFile);
}

void CCiYuTingXieDialog::savePage(const QString &, const QString &dataFile)
{
    setCiYuTingXieValue(dataFile);
}

void CCiYuTingXieDialog::onPushButtonAddCiYu()
{
    // A new row goes after every row of the page.
    m_staged.placeAll();
    addRow(QString(), QString());
}

void CCiYuTingXieDialog::addRow(const QString &word, const QString &audio)
{
    // The row's controls share this suffix. importFileSucceed relies on it to find the delete
    // label that belongs to an audio label.
    const QString suffix = m_rowNames.next(m_flowLayout->count() + 1);
    auto *row = new QWidget(ui->widget);
    row->setObjectName(QStringLiteral("widget_") + suffix);
    row->setMinimumSize(340, 38);
    auto *edit = PageLayoutTools::wholeText(new QLineEdit(row));
    edit->setObjectName(QStringLiteral("lineEdit_ciyu_") + suffix);
    ControlRole::set(edit, QStringLiteral("word"), suffix);
    edit->setGeometry(0, 0, 140, 38);
    edit->setTextMargins(10, 5, 5, 5);
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    edit->setStyleSheet(QStringLiteral("QLineEdit{background-color:#ffffff;border:1px solid #bcbcbc;"
                                       "border-top-left-radius:8px;border-bottom-left-radius:8px;}"));
    edit->setText(word);
    auto *sound = new QLabel(row);
    sound->setObjectName(QStringLiteral("label_upload_yinpin_") + suffix);
    ControlRole::set(sound, QStringLiteral("audio"), suffix);
    sound->setGeometry(140, 0, 140, 38);
    sound->setAlignment(Qt::AlignCenter);
    sound->setMargin(5);
    sound->setCursor(Qt::PointingHandCursor);
    // Created after the audio label and placed over its right end (x 255 to 276 within 140 to
    // 280), so it lies on top and takes the presses there.
    auto *soundDelete = new QLabel(row);
    soundDelete->setObjectName(QStringLiteral("label_delete_yinpin_") + suffix);
    ControlRole::set(soundDelete, QStringLiteral("deleteAudio"), suffix);
    soundDelete->setGeometry(255, 11, 21, 16);
    soundDelete->setCursor(Qt::PointingHandCursor);
    soundDelete->setStyleSheet(WordLooks::closeSmall());
    const bool shown = WordMedia::showAudioName(sound, WordMedia::folder(kKey, 3), audio, kAudioFilled, kAudioEmpty);
    // The delete mark appears and reacts only when an audio name is really shown;
    // importFileSucceed switches it on later for a row that starts without one.
    soundDelete->setVisible(shown);
    if (shown)
        soundDelete->installEventFilter(this);
    auto *remove = new QLabel(row);
    remove->setObjectName(QStringLiteral("label_delete_ciyu_") + suffix);
    ControlRole::set(remove, QStringLiteral("delete"), suffix);
    remove->setGeometry(290, 11, 14, 16);
    remove->setCursor(Qt::PointingHandCursor);
    remove->setStyleSheet(WordLooks::deleteRow());
    sound->installEventFilter(this);
    remove->installEventFilter(this);
    m_flowLayout->addWidget(row);
    row->show();
}

QList<QWidget *> CCiYuTingXieDialog::rows()
{
    // Whoever asks for the rows gets every row in place.
    m_staged.placeAll();
    return PageLayoutTools::widgets(m_flowLayout);
}

void CCiYuTingXieDialog::onPushButtonLoadCiYu()
{
    // Clears the last choice before the dialog opens. The result of exec need not be checked for
    // that reason: after a cancel chosenWords is empty and no row is added.
    m_ciKuXuanCiDialog->prepare();
    DialogRunner::exec(m_ciKuXuanCiDialog);
    QStringList present;
    for (QWidget *row : rows()) {
        if (auto *edit = row->findChild<QLineEdit *>())
            present << edit->text();
    }
    for (const QString &word : m_ciKuXuanCiDialog->chosenWords()) {
        // The comparison is exact. With "春天" on the page and "春天" and "夏天" chosen, only "夏天" gets
        // a row, without audio.
        if (!present.contains(word)) {
            addRow(word, QString());
            present << word;
        }
    }
}

bool CCiYuTingXieDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonPress)
        return false;
    const QString name = watched->objectName();
    // Controls made per row are told apart by their role, since their object names carry a suffix;
    // the fixed controls of the form have no such suffix and are matched by object name.
    const QString action = ControlRole::action(watched);
    auto *widget = qobject_cast<QWidget *>(watched);
    if (action == QLatin1String("audio")) {
        // The answer does not say which row asked, so the label is remembered here until
        // importFileSucceed needs it.
        m_audioLabel = qobject_cast<QLabel *>(watched);
        requestMediaFile(QStringLiteral("voice"), kKey, 3, 0);
    } else if (action == QLatin1String("deleteAudio")) {
        if (widget && widget->parentWidget())
            deleteRowAudio(widget->parentWidget());
    } else if (action == QLatin1String("delete")) {
        // The pressed row alone goes; its audio file stays.
        if (QWidget *row = widget ? widget->parentWidget() : nullptr) {
            // The row is only deleted later, so the pointer would not be null yet; resetting it
            // now keeps a late answer from changing a row that is going away.
            if (m_audioLabel && row->isAncestorOf(m_audioLabel))
                m_audioLabel = nullptr;
            m_flowLayout->removeWidget(row);
            row->hide();
            // The press being handled belongs to a child of this row. Deleting the row at once
            // would destroy that label in the middle of its own event.
            row->deleteLater();
        }
    } else if (name == QLatin1String("label_video")) {
        requestMediaFile(QStringLiteral("video"), kKey, 2, 0);
    } else if (name == QLatin1String("label_upload_delete")) {
        deleteBackground();
    } else if (name == QLatin1String("label_upload_pic")) {
        requestMediaFile(QStringLiteral("picture"), kKey, 1, 0);
    } else if (name == QLatin1String("label_delete")) {
        deleteVideo();
    }
    return false;
}

void CCiYuTingXieDialog::importFileSucceed(QString strFilePath, QString strFileName)
{
    m_strFileName = strFileName;
    m_strFilePath = strFilePath;
    qDebug() << "m_strFileName:" << strFileName;
    if (g_currentUploadTag == QLatin1String("voice")) {
        // The row that asked may be gone by now: then the answer changes nothing.
        if (!m_audioLabel)
            return;
        WordMedia::showAudio(m_audioLabel, strFilePath, strFileName, kAudioFilled);
        if (QWidget *row = m_audioLabel->parentWidget()) {
            // Looks up the delete label by role and by the row suffix of the audio label.
            // Installing the filter on a label already watched does not make it run twice.
            if (auto *soundDelete = ControlRole::find<QLabel>(row, "deleteAudio", ControlRole::row(m_audioLabel))) {
                soundDelete->show();
                soundDelete->installEventFilter(this);
            }
        }
    } else if (g_currentUploadTag == QLatin1String("video")) {
        // A new video replaces a value kept from the file; left in place, the kept one would win
        // over the new name when saving.
        m_keptVideo.clear();
        ui->widget_video->show();
        ui->label_video_name->setText(strFileName);
    } else {
        // Any tag other than "voice" and "video" ends up here and is shown as the background.
        WordMedia::showPicture(ui->label_upload_pic, strFilePath, strFileName, WordLooks::pictureUploaded(strFilePath));
        ui->label_upload_delete->show();
        ui->label_upload_delete->installEventFilter(this);
    }
}

void CCiYuTingXieDialog::importFileFailed(QString reason)
{
    // The page stays as it was; a failed request is only logged.
    qDebug() << "media not placed:" << reason;
}

void CCiYuTingXieDialog::deleteRowAudio(QWidget *row)
{
    QLabel *sound = nullptr;
    QLabel *soundDelete = nullptr;
    for (QLabel *label : row->findChildren<QLabel *>()) {
        if (ControlRole::is(label, "audio"))
            sound = label;
        else if (ControlRole::is(label, "deleteAudio"))
            soundDelete = label;
    }
    if (!sound)
        return;
    // When nothing was deleted the delete mark stays visible and watched, so the audio can be
    // tried again.
    if (!WordMedia::deleteShown(sound, kAudioEmpty))
        return;
    if (soundDelete) {
        soundDelete->hide();
        soundDelete->removeEventFilter(this);
    }
}

void CCiYuTingXieDialog::deleteBackground()
{
    if (!WordMedia::deleteShown(ui->label_upload_pic, WordLooks::uploadImage()))
        return;
    ui->label_upload_delete->hide();
    ui->label_upload_delete->removeEventFilter(this);
}

void CCiYuTingXieDialog::deleteVideo()
{
    const QString name = ui->label_video_name->text().trimmed();
    // A file is removed only when the name is bare and the folder is known. Otherwise the page
    // just forgets the video: the label and the kept value are cleared either way, and saving then
    // writes "".
    if (!name.isEmpty() && WordMedia::isBareName(name) && !WordMedia::folder(kKey, 2).isEmpty())
        WordMedia::removePageFile(WordMedia::folder(kKey, 2) + name);
    m_keptVideo.clear();
    ui->label_video_name->clear();
    ui->widget_upload->show();
    ui->widget_video->hide();
}

void CCiYuTingXieDialog::showVideo(const QString &video)
{
    m_keptVideo.clear();
    ui->widget_upload->show();
    // Cuts up to the first slash: "media/a.mp4" gives "a.mp4". Without a slash indexOf returns -1,
    // so mid(0) keeps the whole value, while "media/x/a.mp4" still leaves "x/a.mp4".
    const QString name = video.mid(video.indexOf(QLatin1Char('/')) + 1);
    if (video.isEmpty()) {
        ui->widget_video->hide();
        ui->label_video_name->clear();
    } else if (!WordMedia::isBareName(name)) {
        // Not a file of the page: kept as written, not shown.
        m_keptVideo = video;
        ui->widget_video->hide();
        ui->label_video_name->clear();
    } else {
        ui->widget_video->show();
        ui->label_video_name->setText(name);
    }
}

void CCiYuTingXieDialog::importCiYuTingXieValue(QString strJsonDir)
{
    const TingXiePageData data = TingXiePageData::read(readPageData(strJsonDir));
    showVideo(data.video);
    const bool shown = WordMedia::showPictureName(ui->label_upload_pic, WordMedia::folder(kKey, 1), data.background,
                                                  &WordLooks::pictureUploaded, WordLooks::uploadImageLoaded());
    // The mark and its filter follow the result on each load, because the page shown before may
    // have left them in the other state.
    ui->label_upload_delete->setVisible(shown);
    if (shown)
        ui->label_upload_delete->installEventFilter(this);
    else
        ui->label_upload_delete->removeEventFilter(this);
    for (const QString &song : data.songs)
        qDebug() << "--songs:" << song;
    for (const QString &word : data.contents)
        qDebug() << "--contents:" << word;
    // The rows of the page shown before never stay.
    m_audioLabel = nullptr;
    // Runs before the check of the new data, so a refused page is left without rows instead of
    // showing those of the page before.
    m_staged.clearLater(m_flowLayout);
    // Words and audio names are paired by index, so 3 words with 2 audio names cannot be matched
    // and the data is refused. The video and the background have been shown by then.
    if (!data.rowsFit()) {
        refusePageData(strJsonDir, tr("词语有%1个，音频有%2个，两者的数目应当相同。")
                                       .arg(data.contents.size())
                                       .arg(data.songs.size()));
        return;
    }
    m_staged.begin(ui->widget, StagedItems::kFirstScreen);
    for (int i = 0; i < data.songs.size(); ++i) {
        const QString word = data.contents.at(i);
        const QString song = data.songs.at(i);
        // A pair with neither word nor audio gets no row and is therefore gone at the next save; a
        // pair with just one of them is kept. The step copies both strings, as it may run after
        // data has gone out of scope.
        if (!song.isEmpty() || !word.isEmpty())
            m_staged.add([this, word, song] { addRow(word, song); });
    }
    m_staged.end();
}

void CCiYuTingXieDialog::setCiYuTingXieValue(QString strJsonDir)
{
    TingXiePageData data;
    // rows() first places the rows still staged; reading the layout directly could lose the end of
    // a page saved soon after loading.
    for (QWidget *row : rows()) {
        QString word;
        QString song;
        for (QObject *child : row->children()) {
            // The casts depend on addRow, which gives the role "word" to a QLineEdit and "audio"
            // to a QLabel.
            if (ControlRole::is(child, "word"))
                word = static_cast<QLineEdit *>(child)->text();
            else if (ControlRole::is(child, "audio"))
                song = WordMedia::nameOf(static_cast<QLabel *>(child));
        }
        // Both lists grow by one for each row, even a blank one, so their sizes stay equal as
        // rowsFit() demands on the next load.
        data.contents << word;
        data.songs << song;
    }
    data.background = WordMedia::nameOf(ui->label_upload_pic);
    const QString video = ui->label_video_name->text();
    // A value kept by showVideo is written back unchanged. Otherwise the shown name gets its
    // folder again, "a.mp4" becoming "media/a.mp4", and an empty name stays "".
    data.video = !m_keptVideo.isEmpty() ? m_keptVideo : video.isEmpty() ? QString() : QStringLiteral("media/") + video;
    writePageData(strJsonDir, data.write(), QStringLiteral(";"));
}

void CCiYuTingXieDialog::setYdCiYuTingXieValue(QString)
{
}

void CCiYuTingXieDialog::importYdCiYuTingXieValue(QString)
{
}
