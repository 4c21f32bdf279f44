#pragma once

#include <QString>

// The shell's persistent settings, kept in "general_settings.xml".
class XmlSettings
{
public:
    XmlSettings();
    virtual ~XmlSettings();

    // Reads the four values; false when the file cannot be opened or is not well-formed
    // (values read before the error are kept).
    virtual bool load(const QString &filePath);
    // Writes the whole file anew; false when it cannot be written (the old file stays).
    virtual bool save(const QString &filePath);

    bool load() { return load(m_filePath); }
    bool save() { return save(m_filePath); }

    QString m_userJsonStr;   // <UserJsonStr>: the signed-in user as the page passed it
    QString m_courseId;      // <CourseId>: course id kept for the editor's home
    QString m_userId;        // <UserId>: user id kept for the editor's home
    QString m_homePageUrl;   // <HomePageUrl>
    QString m_filePath;      // file of load() and save() without a path
    QString m_rootName;      // document element written by save
};
