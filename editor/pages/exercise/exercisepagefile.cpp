#include "exercisepagefile.h"

#include "exerciseliteral.h"
#include "scriptdatareader.h"

#include <QDebug>
#include <QLoggingCategory>

#include <algorithm>

Q_LOGGING_CATEGORY(lcExerciseFile, "vemo.editor.exercise.file", QtInfoMsg)

namespace {

const QString kFullBlank = QStringLiteral("（）");

QString q(const QString &text)
{
    return ExerciseLiteral::quoted(text);
}

QString quotedList(const QStringList &list)
{
    QString out;
    for (int i = 0; i < list.size(); ++i) {
        if (i)
            out += QLatin1Char(',');
        out += q(list.at(i));
    }
    return out;
}

// A question text in its stored form: typed text escaped, then the blanks as markup. A text
// that already carries the markup gets it once.
QString selQuestionHtml(QString text)
{
    text.replace(ExercisePageFile::selBlankHtml(), kFullBlank);
    text = ExerciseLiteral::htmlEscaped(text);
    text.replace(kFullBlank, ExercisePageFile::selBlankHtml());
    return text;
}

QString fillQuestionHtml(QString text)
{
    text.replace(ExercisePageFile::fillBlankHtml(), QStringLiteral("_"));
    text = ExerciseLiteral::htmlEscaped(text);
    text.replace(QLatin1Char('_'), ExercisePageFile::fillBlankHtml());
    return text;
}

QString selFillSentenceHtml(QString text)
{
    text.replace(ExercisePageFile::selFillBlankHtml(), kFullBlank);
    return ExerciseLiteral::htmlEscaped(text);
}

// "A" -> "1" ... "Z" -> "26"; any other character stays.
QString letterNumbers(const QString &letters)
{
    QString out;
    for (const QChar c : letters) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            out += QString::number(c.unicode() - 'A' + 1);
        else
            out += c;
    }
    return out;
}

// Elements of an array as texts, one by one; a value that is no array gives none.
QStringList texts(const DataValue &array)
{
    QStringList out;
    if (!array.isArray())
        return out;
    const int n = array.length();
    for (int i = 0; i < n; ++i)
        out << ScriptDataReader::str(array.at(i));
    return out;
}

bool isText(const DataValue &v)
{
    return v.isString() || v.isNumber() || v.isBool();
}

// The four classification names of question i of a group (or of an entry's one-item arrays).
void readNames(const DataValue &holder, int i, struLianXiTiMu &question)
{
    const auto name = [&](const char *key) {
        return ScriptDataReader::str(ScriptDataReader::at(ScriptDataReader::prop(holder, QLatin1String(key)), i),
                                     QStringLiteral("name"));
    };
    question.strNianJi = name("grade");
    question.strKeWen = name("keWen");
    question.strNanDu = name("nanDu");
    question.strKaoDian = name("kaoDian");
}

struLianXiTiMu loadedQuestion(int type)
{
    struLianXiTiMu question;
    question.iLeiXing = type;
    question.strLeiXing = leiXingName(type);
    return question;
}

bool readType(const DataValue &group, int *type)
{
    const DataValue v = group.property(u"type");
    if (!isText(v))
        return false;
    bool ok = false;
    const int value = ScriptDataReader::str(v).trimmed().toInt(&ok);
    if (ok)
        *type = value;
    return ok;
}

void classification(QString &out, const QList<struTiMuInfo> &infos)
{
    for (const char *key : {"grade", "keWen", "nanDu", "kaoDian"}) {
        out += QLatin1Char('"') + QLatin1String(key) + QStringLiteral("\":[");
        out += ExercisePageFile::strTiMuInfo(infos, QLatin1String(key));
        out += QStringLiteral("],");
    }
}

QString oneItem(const QString &name)
{
    return QStringLiteral("[{name:") + q(name) + QStringLiteral(",index:0}],");
}

} // namespace

QString ExercisePageFile::selBlankHtml()
{
    return QStringLiteral("（<span class='key_a'></span>）");
}

QString ExercisePageFile::fillBlankHtml()
{
    return QStringLiteral("（<input type='text' class='input_auto'>）");
}

QString ExercisePageFile::selFillBlankHtml()
{
    return QStringLiteral("(<ul></ul>)");
}

QString ExercisePageFile::answerLetter(const QString &number)
{
    bool ok = false;
    const int n = number.toInt(&ok);
    if (!ok || n < 1 || n > kMaxLetters || QString::number(n) != number)
        return QString();
    return QString(QChar(char16_t('A' + n - 1)));
}

QString ExercisePageFile::xuanTianResult(const QStringList &answers)
{
    QStringList parts;
    for (const QString &answer : answers) {
        if (answer.indexOf(QLatin1Char(','), 1) > 0)
            parts += answer.split(QLatin1Char(','));
        else
            parts << answer;
    }
    return parts.join(QStringLiteral("、"));
}

QStringList ExercisePageFile::xuanTianAnswers(const QString &result, const QStringList &sentences)
{
    QStringList answers;
    if (sentences.isEmpty())
        return answers;
    const QStringList parts = result.split(QStringLiteral("、"));
    int next = 0;
    for (int j = 0; j < sentences.size(); ++j) {
        const int blanks = sentences.at(j).count(QStringLiteral("（"));
        const int take = std::min(std::max(blanks, 1), int(parts.size()) - next);
        answers << (take > 0 ? QStringList(parts.mid(next, take)).join(QLatin1Char(',')) : QString());
        next += std::max(take, 0);
    }
    // More parts than blanks: they stay with the last sentence rather than being lost.
    if (next < parts.size()) {
        QStringList rest = parts.mid(next);
        if (!answers.last().isEmpty())
            rest.prepend(answers.last());
        answers.last() = rest.join(QLatin1Char(','));
    }
    return answers;
}

QString ExercisePageFile::daAnListToString(QStringList stringList, int type, QRandomGenerator &random)
{
    const auto quotedEntries = [](const QStringList &list) { return quotedList(list); };
    switch (type) {
    case 1: {
        QStringList kept;
        QStringList pieces;
        for (const QString &entry : qAsConst(stringList)) {
            if (entry.indexOf(QLatin1Char('/'), 1) > 0)
                pieces += entry.split(QLatin1Char('/'));
            else if (entry.indexOf(QLatin1Char(','), 1) > 0)
                pieces += entry.split(QLatin1Char(','));
            else
                kept << entry;
        }
        kept += pieces;
        std::shuffle(kept.begin(), kept.end(), random);
        return quotedEntries(kept);
    }
    case 2:
        return stringList.join(QLatin1Char(','));
    case 3: {
        for (QString &entry : stringList)
            entry = selFillSentenceHtml(entry).replace(kFullBlank, selFillBlankHtml());
        return quotedEntries(stringList);
    }
    case 4:
        return quotedEntries(stringList);
    default:
        return QString();
    }
}

QStringList ExercisePageFile::daAnStringToList(const QString &strDaAn)
{
    return strDaAn.split(QLatin1Char(','), Qt::KeepEmptyParts, Qt::CaseSensitive);
}

QString ExercisePageFile::strMidLast(const QString &strText)
{
    return strText.left(strText.size() - 1);
}

QString ExercisePageFile::strTiMuInfo(const QList<struTiMuInfo> &tiMuInfoList, const QString &strType)
{
    QString out;
    for (int i = 0; i < tiMuInfoList.size(); ++i) {
        const struTiMuInfo &info = tiMuInfoList.at(i);
        QString name;
        if (strType == QLatin1String("grade"))
            name = info.strNianJi;
        else if (strType == QLatin1String("keWen"))
            name = info.strKeWen;
        else if (strType == QLatin1String("nanDu"))
            name = info.strNanDu;
        else if (strType == QLatin1String("kaoDian"))
            name = info.strKaoDian;
        if (i)
            out += QLatin1Char(',');
        out += QStringLiteral("{name:") + q(name) + QStringLiteral(",index:0}");
    }
    return out;
}

QString ExercisePageFile::write(const QList<struLianXiTiMu> &questions, int selType, int fillType,
                                QRandomGenerator &random)
{
    QList<struTiMuInfo> judgeInfos, selInfos, moreInfos, fillInfos;
    QStringList judgeResults, judgeContents, selResults, selContents, moreResults, moreContents;
    QStringList fillAnswers, fillTexts;
    for (const struLianXiTiMu &question : questions) {
        switch (question.iLeiXing) {
        case kPanDuan:
            judgeInfos << tiMuInfoOf(question);
            judgeResults << q(question.iPanDuanDaAn == 1 ? QStringLiteral("正确") : QStringLiteral("错误"));
            judgeContents << q(question.strTiMu);
            break;
        case kDanXuan:
        case kDuoXuan: {
            const bool single = question.iLeiXing == kDanXuan;
            QString letters;
            if (single) {
                // Every single choice question has its result, "" when it has no answer, so
                // the group's results stay beside their questions.
                letters = question.daAnList.isEmpty() ? QString() : answerLetter(question.daAnList.first());
            } else {
                for (const QString &number : question.daAnList)
                    letters += answerLetter(number);
            }
            const QString content = QStringLiteral("{qus:") + q(selQuestionHtml(question.strTiMu))
                                    + QStringLiteral(",ans:[") + quotedList(question.xuanXiangList)
                                    + QStringLiteral("]}");
            (single ? selInfos : moreInfos) << tiMuInfoOf(question);
            (single ? selResults : moreResults) << q(letters);
            (single ? selContents : moreContents) << content;
            break;
        }
        case kTianKong:
            fillInfos << tiMuInfoOf(question);
            fillAnswers << question.strDaAn;
            fillTexts << fillQuestionHtml(question.strTiMu);
            break;
        default:
            break;
        }
    }

    QString text = QStringLiteral("lx_Data={");
    text += QStringLiteral("judge:{\"title:\":") + q(QStringLiteral("判断题")) + QLatin1Char(',');
    classification(text, judgeInfos);
    text += QStringLiteral("\"result\":[") + judgeResults.join(QLatin1Char(',')) + QStringLiteral("],");
    text += QStringLiteral("\"content\":[") + judgeContents.join(QLatin1Char(',')) + QStringLiteral("]},");

    text += QStringLiteral("sel:{\"type\":") + QString::number(selType) + QLatin1Char(',');
    text += QStringLiteral("\"title\":") + q(QStringLiteral("单选题")) + QLatin1Char(',');
    classification(text, selInfos);
    text += QStringLiteral("\"result\":[") + selResults.join(QLatin1Char(',')) + QStringLiteral("],");
    text += QStringLiteral("\"content\":[") + selContents.join(QLatin1Char(',')) + QStringLiteral("]},");

    text += QStringLiteral("moreSel:{\"title\":") + q(QStringLiteral("多选题")) + QLatin1Char(',');
    classification(text, moreInfos);
    text += QStringLiteral("\"result\":[") + moreResults.join(QLatin1Char(',')) + QStringLiteral("],");
    text += QStringLiteral("\"content\":[") + moreContents.join(QLatin1Char(',')) + QStringLiteral("]},");

    text += QStringLiteral("fill:{\"type\":") + QString::number(fillType) + QLatin1Char(',');
    text += QStringLiteral("\"title\":") + q(QStringLiteral("填空题")) + QLatin1Char(',');
    classification(text, fillInfos);
    text += QStringLiteral("\"result\":[") + daAnListToString(fillAnswers, 4, random) + QStringLiteral("],");
    text += QStringLiteral("\"content\":[") + daAnListToString(fillTexts, 4, random) + QStringLiteral("]},");

    text += QStringLiteral("sel_fill:{\"title\":") + q(QStringLiteral("选择填空题")) + QLatin1Char(',');
    text += QStringLiteral("\"fill_txt\":[");
    QStringList results;
    for (const struLianXiTiMu &question : questions) {
        if (question.iLeiXing != kXuanZeTianKong)
            continue;
        const QString pool = daAnListToString(question.xuanTianDaAnList, 1, random);
        const QString content = daAnListToString(question.xuanTianNeiRongList, 3, random);
        const QString result = xuanTianResult(question.xuanTianDaAnList);
        qCDebug(lcExerciseFile) << "strAnswer:" << pool << "strContent:" << content << "result:" << result;
        text += QStringLiteral("{'caption':") + q(question.strTiMu) + QLatin1Char(',');
        text += QStringLiteral("'grade':") + oneItem(question.strNianJi);
        text += QStringLiteral("'keWen':") + oneItem(question.strKeWen);
        text += QStringLiteral("'nanDu':") + oneItem(question.strNanDu);
        text += QStringLiteral("'kaoDian':") + oneItem(question.strKaoDian);
        text += QStringLiteral("'answer':[") + pool + QStringLiteral("],");
        text += QStringLiteral("'content':[") + content + QStringLiteral("]},");
        results << result;
    }
    text += QStringLiteral("],");
    text += QStringLiteral("\"result\":[") + quotedList(results) + QStringLiteral("],");
    text += QStringLiteral("}}");
    return text;
}

ExercisePageFile::Loaded ExercisePageFile::read(const DataValue &value)
{
    Loaded loaded;

    // True/false: a text per question; its result and names stand at the same position.
    {
        const DataValue group = value.property(u"judge");
        const DataValue contents = group.property(u"content");
        const DataValue results = group.property(u"result");
        for (int i = 0; i < contents.length(); ++i) {
            const DataValue text = contents.at(i);
            if (!isText(text)) {
                ++loaded.skipped;
                continue;
            }
            struLianXiTiMu question = loadedQuestion(kPanDuan);
            question.strTiMu = ScriptDataReader::str(text);
            question.iPanDuanDaAn = ScriptDataReader::str(results.at(i)) == QStringLiteral("正确") ? 1 : 2;
            readNames(group, i, question);
            loaded.questions << question;
        }
    }

    // Single and multiple choice.
    for (const int type : {int(kDanXuan), int(kDuoXuan)}) {
        const DataValue group = value.property(type == kDanXuan ? u"sel" : u"moreSel");
        if (type == kDanXuan)
            loaded.hasSelType = readType(group, &loaded.selType);
        const DataValue contents = group.property(u"content");
        const DataValue results = group.property(u"result");
        for (int i = 0; i < contents.length(); ++i) {
            const DataValue entry = contents.at(i);
            if (!entry.isObject() || !isText(entry.property(u"qus"))) {
                ++loaded.skipped;
                continue;
            }
            struLianXiTiMu question = loadedQuestion(type);
            QString text = ScriptDataReader::str(entry, QStringLiteral("qus"));
            text.replace(selBlankHtml(), kFullBlank);
            question.strTiMu = ExerciseLiteral::htmlUnescaped(text);
            const DataValue options = entry.property(u"ans");
            question.xuanXiangList = options.isArray() ? texts(options)
                                     : isText(options) ? QStringList(ScriptDataReader::str(options))
                                                       : QStringList();
            const QString numbers = ScriptDataReader::str(results.at(i));
            if (type == kDanXuan) {
                if (!numbers.isEmpty())
                    question.daAnList << letterNumbers(numbers);
            } else {
                for (const QChar c : numbers)
                    question.daAnList << letterNumbers(QString(c));
            }
            readNames(group, i, question);
            loaded.questions << question;
        }
    }

    // Fill-in.
    {
        const DataValue group = value.property(u"fill");
        loaded.hasFillType = readType(group, &loaded.fillType);
        const DataValue contents = group.property(u"content");
        const DataValue results = group.property(u"result");
        for (int i = 0; i < contents.length(); ++i) {
            const DataValue text = contents.at(i);
            if (!isText(text)) {
                ++loaded.skipped;
                continue;
            }
            struLianXiTiMu question = loadedQuestion(kTianKong);
            QString html = ScriptDataReader::str(text);
            html.replace(fillBlankHtml(), QStringLiteral("_"));
            question.strTiMu = ExerciseLiteral::htmlUnescaped(html);
            question.strDaAn = ScriptDataReader::str(results.at(i));
            readNames(group, i, question);
            loaded.questions << question;
        }
    }

    // Choice fill-in: each entry carries its own names; the answers stand in the group's results.
    {
        const DataValue group = value.property(u"sel_fill");
        const DataValue entries = group.property(u"fill_txt");
        const DataValue results = group.property(u"result");
        for (int i = 0; i < entries.length(); ++i) {
            const DataValue entry = entries.at(i);
            if (!entry.isObject()) {
                ++loaded.skipped;
                continue;
            }
            struLianXiTiMu question = loadedQuestion(kXuanZeTianKong);
            question.strTiMu = ScriptDataReader::str(entry, QStringLiteral("caption"));
            for (QString sentence : texts(entry.property(u"content"))) {
                sentence.replace(selFillBlankHtml(), kFullBlank);
                question.xuanTianNeiRongList << ExerciseLiteral::htmlUnescaped(sentence);
            }
            question.strDaAn = ScriptDataReader::str(results.at(i));
            question.xuanTianDaAnList = xuanTianAnswers(question.strDaAn, question.xuanTianNeiRongList);
            readNames(entry, 0, question);
            loaded.questions << question;
        }
    }
    if (loaded.skipped)
        qCDebug(lcExerciseFile) << "entries that are no question:" << loaded.skipped;
    return loaded;
}
