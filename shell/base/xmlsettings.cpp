/*
 * Keeps four texts as elements of a small XML document. load() finds them by element name at any
 * depth and doesn't check the document element; save() builds the complete document in memory
 * before the file is touched. A value the file lacks keeps what the object held before.
 */
#include "xmlsettings.h"

#include "atomicfile.h"
#include "servicesettings.h"
#include "xmltext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

XmlSettings::XmlSettings()
    : m_homePageUrl(ServiceSettings::instance().homePage())
    , m_rootName(QStringLiteral("Settings"))
{
}

XmlSettings::~XmlSettings() = default;

bool XmlSettings::load(const QString &filePath)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QXmlStreamReader reader(&file);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            const QStringRef name = reader.name();
            // Stays null for elements that are not settings, such as the document element, and the
            // loop then goes on into their children. If a name occurs twice, the later one wins.
            QString *target = nullptr;
            if (name == QLatin1String("UserJsonStr"))
                target = &m_userJsonStr;
            else if (name == QLatin1String("CourseId"))
                target = &m_courseId;
            else if (name == QLatin1String("UserId"))
                target = &m_userId;
            else if (name == QLatin1String("HomePageUrl"))
                target = &m_homePageUrl;
            if (target) {
                // Elements nested in a value don't raise an error; their text is joined into it.
                const QString text = reader.readElementText(QXmlStreamReader::IncludeChildElements);
                // Checked before the assignment, so a value cut off by broken XML doesn't replace
                // the one held.
                if (reader.hasError())
                    break;
                *target = text;
            }
        }
    }
    return !reader.hasError();
}

bool XmlSettings::save(const QString &filePath)
{
    // Like opening the file for writing: a missing folder is a failure, not created here.
    if (filePath.isEmpty() || !QFileInfo(filePath).absoluteDir().exists())
        return false;
    QByteArray bytes;
    QXmlStreamWriter writer(&bytes);
    writer.setAutoFormatting(true);
    writer.writeStartDocument();
    writer.writeStartElement(m_rootName);
    writer.writeTextElement(QStringLiteral("UserJsonStr"), XmlText::cleaned(m_userJsonStr));
    writer.writeTextElement(QStringLiteral("CourseId"), XmlText::cleaned(m_courseId));
    writer.writeTextElement(QStringLiteral("UserId"), XmlText::cleaned(m_userId));
    writer.writeTextElement(QStringLiteral("HomePageUrl"), XmlText::cleaned(m_homePageUrl));
    writer.writeEndElement();
    writer.writeEndDocument();
    // A writer that failed half-way leaves a document nobody can read: keep the old file.
    if (writer.hasError())
        return false;
    // The user record is personal: readable by its owner only.
    return AtomicFile::writePrivateBytes(filePath, bytes);
}
