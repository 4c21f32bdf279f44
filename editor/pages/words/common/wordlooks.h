/*
 * Builds style sheet strings for labels of the word pages, from fixed resource paths or from a
 * name or path passed in. The functions keep no state and set nothing themselves; the caller
 * applies the result to a widget.
 */
#pragma once

#include <QString>

// Looks of the word pages' labels that several pages share.
namespace WordLooks {

inline QString uploadImage() { return QStringLiteral("border-image: url(:/main/resource/image/main/upload_image.png);"); }
// Differs from uploadImage() only in the missing final semicolon.
inline QString uploadImageLoaded() { return QStringLiteral("border-image: url(:/main/resource/image/main/upload_image.png)"); }
inline QString uploadVoice()
{
    return QStringLiteral("image: url(:/shuxie/resource/image/shuxie/upload_voice_n.png);background-color:#ffffff;");
}
// A hover picture needs full rules with a selector, since bare declarations cannot carry a
// ":hover" state.
inline QString smallUploadImage()
{
    return QStringLiteral("QLabel{image: url(:/shuxie/resource/image/shuxie/upload_image_sz_n.png);}"
                          "QLabel:hover{image: url(:/shuxie/resource/image/shuxie/upload_image_sz_s.png);}");
}
inline QString closeSmall()
{
    return QStringLiteral("QLabel{border-image: url(:/shuxie/resource/image/shuxie/close_rssx_n.png);}"
                          "QLabel:hover{border-image: url(:/shuxie/resource/image/shuxie/close_rssx_s.png);}");
}
inline QString deleteRow()
{
    return QStringLiteral("QLabel{border-image: url(:/main/resource/image/main/delete_n.png);}"
                          "QLabel:hover{border-image: url(:/main/resource/image/main/delete_s.png);}");
}
inline QString dragHandle()
{
    return QStringLiteral("QLabel{border-image: url(:/target/resource/image/target/mobile_n.png);}"
                          "QLabel:hover{border-image: url(:/target/resource/image/target/mobile_s.png);}");
}
// The side buttons of an introduction picture.
inline QString sideSelected(const QString &name)
{
    return QStringLiteral("#%1{border:1px solid #38adff; color:#38adff;}").arg(name);
}
// arg() replaces both "%1" marks with the same object name, so the hover rule applies to the same
// widget as the neutral one.
inline QString sideNeutral(const QString &name)
{
    return QStringLiteral("#%1{border:1px solid #828282; color:#828282;}#%1:hover{border:1px solid #38adff; color:#38adff;}")
        .arg(name);
}
// A picture shown from its file, as loaders and uploads write it.
inline QString pictureLoaded(const QString &path) { return QStringLiteral("border-image:url(") + path + QStringLiteral(");"); }
// Unlike pictureLoaded(), this has a space after the colon and no final semicolon. Joining with +
// leaves a "%1" inside a path untouched.
inline QString pictureUploaded(const QString &path) { return QStringLiteral("border-image: url(") + path + QStringLiteral(")"); }

} // namespace WordLooks
