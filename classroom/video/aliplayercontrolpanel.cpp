/*
 * Builds the control bar and links it to a player in both directions. Clicks and slider moves
 * become player commands, and the player's signals come back to update labels, slider and icons,
 * so the bar shows what the player reports rather than what was clicked. Position updates use
 * setValue and user moves arrive as sliderMoved, which keeps playback progress from being taken
 * for a seek. Until setPlayer has stored a player, the controls do nothing.
 */
#include "aliplayercontrolpanel.h"
#include "alimediaplayer.h"
#include "aliplayer_slider.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Resource path that picture names are appended to, so it must keep its trailing slash.
const char *const imageFolder = ":/qt_aliplayer/resources/images/";

QIcon playerIcon(const QString &name)
{
    return QIcon(QLatin1String(imageFolder) + name);
}

// The button belongs to the given parent. With QToolButton's default style the icon is shown and
// the text appears just when there is no icon.
QToolButton *panelButton(QWidget *parent, const QString &objectName, const QString &text, const QString &icon)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setText(text);
    button->setIcon(playerIcon(icon));
    button->setIconSize(QSize(28, 28));
    return button;
}

} // namespace

AliPlayerControlPanel::AliPlayerControlPanel(QWidget *parent) : QFrame(parent)
{
    // Registers the compiled-in pictures, which is needed when they are linked from a static
    // library. It has to run before setupForm loads the icons.
    Q_INIT_RESOURCE(qt_aliplayer);
    // Creates the child widgets that the rest of the constructor dereferences.
    setupForm();
    m_durationSlider->setTipMode(AliPlayer_Slider::TipTime);
    m_volumeSlider->setTipMode(AliPlayer_Slider::TipPercent);
    // Hidden but still connected below, so showing the button is enough to make it usable.
    m_stop->hide();
    QFont font = m_timeSep->font();
    font.setPointSize(12);
    for (QLabel *label : {m_position, m_timeSep, m_duration})
        label->setFont(font);
    // The leading dot matches the exact class and not its subclasses, so a control replaced by a
    // subclass would lose its style here.
    setStyleSheet(QStringLiteral(
        ".AliPlayerControlPanel {background:#ffffff;}"
        ".AliPlayer_Slider {background:transparent;min-height:16px;border:none;}"
        ".AliPlayer_Slider::groove:horizontal {height:4px;border:none;border-radius:0px;}"
        ".AliPlayer_Slider::handle:horizontal {width:12px;min-height:12px; margin:-5px 0px -5px 0px;"
        "border:1px solid #298df8;border-radius:7px;background:#ffffff;}"
        ".AliPlayer_Slider::sub-page:horizontal {background:#298df8;}"
        ".AliPlayer_Slider::add-page:horizontal {background:#a7a7a7;}"
        ".QToolButton {background:transparent;border:none;}.QToolButton::hover {background:#d0d0d0;}"));

    // Goes through AliMediaPlayer, which knows the status. The icon isn't touched here; it changes
    // when started or paused comes back.
    connect(m_play, &QToolButton::clicked, this, [this]() {
        if (m_player)
            m_player->togglePlayPause();
    });
    connect(m_stop, &QToolButton::clicked, this, [this]() {
        if (m_player)
            m_player->aliPlayer()->stop();
    });
    // The new state is the opposite of what the player reports, not a copy of the button's check
    // mark.
    connect(m_mute, &QToolButton::clicked, this, [this]() {
        if (m_player)
            m_player->aliPlayer()->setMute(!m_player->aliPlayer()->isMute());
    });
    connect(m_fullScreen, &QToolButton::clicked, this, [this]() {
        if (m_player)
            m_player->setFullScreen(!m_player->isFullScreen());
    });
    // The slider holds a percentage and the player takes a fraction: 45 becomes 0.45.
    connect(m_volumeSlider, &QSlider::sliderMoved, this, [this](int value) {
        if (m_player)
            m_player->aliPlayer()->setVolume(float(value / 100.0));
    });
    // The slider's range is the duration in milliseconds, so its value is the seek position
    // without conversion.
    connect(m_durationSlider, &QSlider::sliderMoved, this, [this](int value) {
        if (m_player)
            m_player->aliPlayer()->seekTo(value, 1);
    });
}

// Builds two rows: the position slider across the full width, and below it the buttons, labels and
// volume. Children are handed to Qt parents, which delete them.
void AliPlayerControlPanel::setupForm()
{
    setObjectName(QStringLiteral("AliPlayerControlPanel"));
    setWindowTitle(tr("Frame"));
    resize(754, 78);
    auto *column = new QVBoxLayout(this);
    column->setObjectName(QStringLiteral("verticalLayout"));
    column->setSpacing(4);
    m_durationSlider = new AliPlayer_Slider(Qt::Horizontal, this);
    m_durationSlider->setObjectName(QStringLiteral("slider_duration"));
    column->addWidget(m_durationSlider);
    auto *row = new QWidget(this);
    row->setObjectName(QStringLiteral("widget"));
    auto *rowLayout = new QHBoxLayout(row);
    rowLayout->setObjectName(QStringLiteral("horizontalLayout"));
    rowLayout->setContentsMargins(0, 0, 0, 0);
    m_play = panelButton(row, QStringLiteral("toolButton_play"), tr("Play"), QStringLiteral("button_play.png"));
    // The file name is kept beside the icon because a QIcon can't be asked for it later.
    m_playIcon = QStringLiteral("button_play.png");
    m_stop = panelButton(row, QStringLiteral("toolButton_stop"), tr("Stop"), QStringLiteral("button_stop.png"));
    m_position = new QLabel(QStringLiteral("0:00"), row);
    m_position->setObjectName(QStringLiteral("label_currentPosition"));
    m_timeSep = new QLabel(QStringLiteral("/"), row);
    m_timeSep->setObjectName(QStringLiteral("label_timeSep"));
    m_duration = new QLabel(QStringLiteral("0:00"), row);
    m_duration->setObjectName(QStringLiteral("label_duration"));
    // No picture name is passed, as the two-state icon below replaces the button's icon.
    m_mute = panelButton(row, QStringLiteral("toolButton_mute"), tr("Mute"), QString());
    QIcon muteIcon;
    muteIcon.addFile(QLatin1String(imageFolder) + QStringLiteral("button_mute.png"), QSize(), QIcon::Normal, QIcon::Off);
    // There is no separate picture for a checked button without hover; Qt then falls back to this
    // one, since it matches the checked state.
    muteIcon.addFile(QLatin1String(imageFolder) + QStringLiteral("button_mute_checked.png"), QSize(), QIcon::Active,
                     QIcon::On);
    m_mute->setIcon(muteIcon);
    m_mute->setCheckable(true);
    m_volumeSlider = new AliPlayer_Slider(Qt::Horizontal, row);
    m_volumeSlider->setObjectName(QStringLiteral("slider_volume"));
    // Makes the value a percentage, which the tip and the division by 100.0 rely on.
    m_volumeSlider->setMaximum(100);
    m_volumeSlider->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_fullScreen = panelButton(row, QStringLiteral("toolButton_fullscreen"), tr("Fullscreen"),
                               QStringLiteral("button_fullscreen.png"));
    m_fullScreenIcon = QStringLiteral("button_fullscreen.png");

    rowLayout->addWidget(m_play);
    rowLayout->addWidget(m_stop);
    rowLayout->addSpacerItem(new QSpacerItem(9, 6, QSizePolicy::Fixed, QSizePolicy::Minimum));
    rowLayout->addWidget(m_position);
    rowLayout->addWidget(m_timeSep);
    rowLayout->addWidget(m_duration);
    rowLayout->addSpacerItem(new QSpacerItem(9, 6, QSizePolicy::Fixed, QSizePolicy::Minimum));
    rowLayout->addWidget(m_mute);
    rowLayout->addWidget(m_volumeSlider);
    rowLayout->addSpacerItem(new QSpacerItem(9, 6, QSizePolicy::Fixed, QSizePolicy::Minimum));
    rowLayout->addWidget(m_fullScreen);
    // The expanding spacer takes the spare width and keeps the controls together on the left.
    rowLayout->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    column->addWidget(row);
}

void AliPlayerControlPanel::setPlayer(AliMediaPlayer *player)
{
    if (!player)
        return;
    // The player's volume is a fraction, so 0.5 puts the slider at 50. Setting it from code with
    // the handle released emits no sliderMoved, so nothing is written back to the player.
    m_volumeSlider->setValue(int(player->aliPlayer()->getVolume() * 100));
    // setChecked doesn't emit clicked, so showing the muted state doesn't run the handler that
    // would toggle it.
    if (player->aliPlayer()->isMute())
        m_mute->setChecked(true);
    connect(player, &AliMediaPlayer::durationChanged, this, &AliPlayerControlPanel::onPlayerDurationChanged);
    connect(player, &AliMediaPlayer::currentPositionChanged, this,
            &AliPlayerControlPanel::onPlayerCurrentPositionChanged);
    connect(player, &AliMediaPlayer::bufferedPositionChanged, this,
            &AliPlayerControlPanel::onPlayerBufferedPositionChanged);
    connect(player, &AliMediaPlayer::fullScreenChanged, this, &AliPlayerControlPanel::onPlayerFullScreenChanged);
    connect(player, &AliMediaPlayer::started, this, &AliPlayerControlPanel::onPlayerStarted);
    connect(player, &AliMediaPlayer::paused, this, &AliPlayerControlPanel::onPlayerPaused);
    connect(player, &AliMediaPlayer::stopped, this, &AliPlayerControlPanel::onPlayerStopped);
    // Stored last; the click handlers test this pointer, so they become active once the bar is set
    // up.
    m_player = player;
}

void AliPlayerControlPanel::onPlayerDurationChanged(qlonglong dur)
{
    m_duration->setText(AliPlayer_Slider::timeText(dur));
    // The range must be set before positions arrive: with QSlider's default maximum of 99, a
    // position of 5000 would be clipped to 99. An int holds about 24 days of milliseconds.
    m_durationSlider->setRange(0, int(dur));
}

void AliPlayerControlPanel::onPlayerCurrentPositionChanged(qlonglong pos)
{
    m_position->setText(AliPlayer_Slider::timeText(pos));
    // setValue moves the handle without emitting sliderMoved while it is released, so normal
    // playback doesn't seek.
    m_durationSlider->setValue(int(pos));
}

void AliPlayerControlPanel::onPlayerBufferedPositionChanged(qlonglong pos)
{
    Q_UNUSED(pos)
}

// Changes name and icon together, so playIconName() agrees with the picture shown.
void AliPlayerControlPanel::setPlayIcon(const QString &name)
{
    m_playIcon = name;
    m_play->setIcon(playerIcon(name));
}

void AliPlayerControlPanel::setFullScreenIcon(const QString &name)
{
    m_fullScreenIcon = name;
    m_fullScreen->setIcon(playerIcon(name));
}

// The icon shows what the next click will do: leave full screen while it is on, enter it while it
// is off.
void AliPlayerControlPanel::onPlayerFullScreenChanged(bool fs)
{
    setFullScreenIcon(fs ? QStringLiteral("button_exit_fullscreen.png") : QStringLiteral("button_fullscreen.png"));
}

// A playing video offers pause, the action togglePlayPause would take now.
void AliPlayerControlPanel::onPlayerStarted()
{
    setPlayIcon(QStringLiteral("button_pause.png"));
}

void AliPlayerControlPanel::onPlayerPaused()
{
    setPlayIcon(QStringLiteral("button_play.png"));
}

void AliPlayerControlPanel::onPlayerStopped()
{
    setPlayIcon(QStringLiteral("button_play.png"));
}
