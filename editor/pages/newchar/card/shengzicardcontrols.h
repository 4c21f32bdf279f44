/*
 * Constants and two small helpers that keep the card's controls consistent. A row control is
 * marked through tag() with an action string and its row, while the card's own media controls are
 * described by a table that slotWhere() searches by whichever string column the caller has at
 * hand. The style strings come in two sorts: some can be set as they stand, others hold %1 and
 * must be filled with an object name first.
 */
#pragma once

#include "controlrole.h"

#include <QLatin1String>
#include <QObject>
#include <QString>

// One medium of the card itself: its label, its delete label, the upload tag it asks with and
// its kind (1 picture, 2 video, 3 audio), which also names its folder.
struct CardMediaSlot
{
    // The first six labels in kMediaSlots match form members that ShengZiCardFields reads, so
    // renaming one in the form means changing the string here too; the compiler does not notice a
    // mismatch.
    const char *label;
    const char *deleteLabel;
    const char *tag;
    int kind;
};

// What the new-character card's files share: the roles of the controls of its rows, its media
// slots and the looks of its media and row controls.
namespace ShengZiCardControls {

// Roles of the controls of the rows of words, memory aids and look-alikes.
inline constexpr char kZuCi[] = "zuCi";
inline constexpr char kZuCiAudio[] = "zuCiAudio";
inline constexpr char kZuCiAudioDelete[] = "zuCiAudioDelete";
inline constexpr char kZuCiDelete[] = "zuCiDelete";
inline constexpr char kJiFa[] = "jiFa";
inline constexpr char kJiFaPicture[] = "jiFaPicture";
inline constexpr char kJiFaPictureDelete[] = "jiFaPictureDelete";
inline constexpr char kJiFaDelete[] = "jiFaDelete";
inline constexpr char kBianYongZi[] = "bianYongZi";
inline constexpr char kBianYongOne[] = "bianYongOne";
inline constexpr char kBianYongTwo[] = "bianYongTwo";
inline constexpr char kBianYongThree[] = "bianYongThree";
inline constexpr char kBianYongMark[] = "bianYongMark";
inline constexpr char kBianYongDelete[] = "bianYongDelete";

// QLatin1String wraps the pointer without decoding UTF-8, so action has to be a terminated ASCII
// string like the constants above.
inline void tag(QObject *control, const char *action, const QString &row)
{
    ControlRole::set(control, QLatin1String(action), row);
}

// The delete names follow no single pattern (label_delete_video, label_upload_pic_delete), so they
// are spelled out and cannot be derived from the label.
inline constexpr CardMediaSlot kMediaSlots[] = {
    {"label_add_wave_shuxietishi", "label_delete_wave_shuxietishi", "addWaveShuXieTiShi", 3},
    {"label_add_wave_shiyi", "label_delete_wave_shiyi", "addWaveShiYi", 3},
    {"label_add_wave_zaoju", "label_delete_wave_zaoju", "addWaveZaoJu", 3},
    {"label_add_pic_bishun", "label_delete_pic_bishun", "addPicBiShun", 1},
    {"label_add_wave_duyin", "label_delete_wave_duyin", "addWaveDuYin", 3},
    {"label_add_video_shipin", "label_delete_video", "addVideoShiPin", 2},
    {"label_add_tupian", "label_upload_pic_delete", "addTupian", 1},
};

// The member pointer picks the column to compare: "addPicBiShun" with &CardMediaSlot::tag gives
// the fourth slot, kind 1. The comparison is exact and case-sensitive, and a value without a slot
// gives nullptr, so callers check the result. The pointer refers to the static table and is not to
// be deleted.
inline const CardMediaSlot *slotWhere(const QString &value, const char *CardMediaSlot::*field)
{
    for (const CardMediaSlot &slot : kMediaSlots) {
        if (value == QLatin1String(slot.*field))
            return &slot;
    }
    return nullptr;
}

inline const QString kFilledStyle = QStringLiteral("background-color:#ffffff;border:1px solid #bcbcbc;color:#4a4a4a;");
inline const QString kRowFilledStyle = QStringLiteral("background-color:#ffffff;border:1px solid #bcbcbc;color:#4a4a4a;"
                                                      "border-top-right-radius:4px;border-bottom-right-radius:4px;");
// A hover rule needs a selector, hence the object name in place of %1. One arg() call fills every
// %1 in the string.
inline const QString kVoiceIcon = QStringLiteral("#%1{image:url(:/shuxie/resource/image/shuxie/upload_voice_n.png);"
                                                 "background-color:#ffffff;border:1px solid #bcbcbc;}"
                                                 "#%1:hover{image:url(:/shuxie/resource/image/shuxie/upload_voice_s.png);}");
inline const QString kAidPictureIcon = QStringLiteral("#%1{image:url(:/shuxie/resource/image/shuxie/image_w800.png);"
                                                      "background-color:#ffffff;border:1px solid #bcbcbc;}");
inline const QString kAidPictureDeletedIcon =
    QStringLiteral("#%1{image:url(:/shuxie/resource/image/shuxie/upload_image_sz_n.png);"
                   "background-color:#ffffff;border:1px solid #bcbcbc;}"
                   "#%1:hover{image:url(:/shuxie/resource/image/shuxie/upload_image_sz_s.png);}");
inline const QString kCloseIcon = QStringLiteral("#%1{image:url(:/shuxie/resource/image/shuxie/close_rssx_n.png);}"
                                                 "#%1:hover{image:url(:/shuxie/resource/image/shuxie/close_rssx_s.png);}");
inline const QString kBlankDelete = QStringLiteral("background-color:#ffffff;");
inline const QString kRowDeleteIcon = QStringLiteral("#%1{image:url(:/main/resource/image/main/delete_n.png);}"
                                                     "#%1:hover{image:url(:/main/resource/image/main/delete_s.png);}");
inline const QString kRowEdit = QStringLiteral("QLineEdit{background-color:#ffffff;border:1px solid #bcbcbc;color:#4a4a4a;}");
// The zero right width has to follow the border shorthand, which would otherwise set all four
// sides back to 1px.
inline const QString kRowEditOpenRight =
    QStringLiteral("QLineEdit{background-color:#ffffff;border:1px solid #bcbcbc;border-right-width:0px;color:#4a4a4a;}");

} // namespace ShengZiCardControls
