/*
 * Checks typed text, sends a platform request and parses the reply into records or words. Each
 * look-up starts with an empty list and returns it unchanged when the text is refused or the reply
 * is empty, so callers cannot tell these cases from a search without matches.
 */
#include "pinyinlookups.h"

#include "cdatainterface.h"

#include <QDebug>

namespace {

bool chinese(QChar c)
{
    // Covers three ranges of 16-bit code units. Characters beyond U+FFFF arrive as two surrogates,
    // which lie outside these ranges, so they are refused.
    const ushort u = c.unicode();
    return (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0x3400 && u <= 0x4DBF) || (u >= 0xF900 && u <= 0xFAFF);
}

} // namespace

bool PinYinLookups::isFinalText(const QString &text)
{
    if (text.isEmpty() || text.size() > kMaxFinalLength)
        return false;
    for (const QChar c : text) {
        // Only lower-case plain letters and ü pass: "üe" is accepted, while "üé", "An" and "a o"
        // are not.
        if (!((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || c == QChar(0x00FC)))
            return false;
    }
    return true;
}

bool PinYinLookups::isCharacterText(const QString &text)
{
    if (text.isEmpty() || text.size() > kMaxCharacterLength)
        return false;
    // At least one Chinese character is required, so "," alone is refused while "好,学" passes. The
    // length limit counts the commas too.
    bool any = false;
    for (const QChar c : text) {
        if (chinese(c))
            any = true;
        else if (c != QLatin1Char(','))
            return false;
    }
    return any;
}

QList<struPinYinZiMu> PinYinLookups::letters()
{
    QList<struPinYinZiMu> rows;
    const QString reply = CDataInterface::executePlatformSql(KEY_SQL_QUERYPINYINZIMU, struSqlParam());
    if (!reply.isEmpty())
        CDataInterface::QueryPinYinZiMuList(reply, rows);
    qDebug() << "struPinYinZiMuList.size():" << rows.size();
    return rows;
}

QList<struYinBiaoInfo> PinYinLookups::tonesOf(const QString &final)
{
    QList<struYinBiaoInfo> rows;
    // allTones sends this same request with no parameter set, so an empty final must stop here
    // rather than be sent as a filter.
    if (!isFinalText(final)) {
        qDebug() << "not a final, nothing asked:" << final;
        return rows;
    }
    struSqlParam param;
    param.strParam1 = final;
    const QString reply = CDataInterface::executePlatformSql(KEY_SQL_QUERYYINBIAO, param);
    if (!reply.isEmpty())
        CDataInterface::QueryYinBiaoList(reply, rows);
    return rows;
}

QList<struYinBiaoInfo> PinYinLookups::allTones()
{
    QList<struYinBiaoInfo> rows;
    const QString reply = CDataInterface::executePlatformSql(KEY_SQL_QUERYYINBIAO, struSqlParam());
    if (!reply.isEmpty())
        CDataInterface::QueryYinBiaoList(reply, rows);
    return rows;
}

QList<struShengZiInfo> PinYinLookups::characters(const QString &text)
{
    QList<struShengZiInfo> rows;
    // The whole text goes out as one parameter, commas included, and is not split into separate
    // requests.
    if (!isCharacterText(text)) {
        qDebug() << "not characters, nothing asked:" << text;
        return rows;
    }
    struSqlParam param;
    param.strParam1 = text;
    const QString reply = CDataInterface::executePlatformSql(KEY_SQL_QUERYSHENGZI, param);
    if (!reply.isEmpty())
        CDataInterface::QueryShengZiList(reply, rows);
    qDebug() << "lineEditChanged struShengZiInfoList.size():" << rows.size();
    return rows;
}

QStringList PinYinLookups::wordsWith(const QString &character)
{
    QStringList words;
    // The check also lets several characters through; they are sent together as they stand.
    if (!isCharacterText(character))
        return words;
    struSqlParam param;
    param.strParam1 = character;
    const QString reply = CDataInterface::executePlatformSql(KEY_SQL_QUERYSHENGCI, param);
    QList<struShengCi> rows;
    if (!reply.isEmpty())
        CDataInterface::QueryShengCiList(reply, rows);
    // Only the word of each row is kept, and repeated words in the reply stay repeated.
    for (const struShengCi &row : rows)
        words << row.shengci;
    return words;
}
