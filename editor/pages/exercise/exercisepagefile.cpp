/*
 * Converts the questions of an exercise page to the lx_Data literal and back. write sorts the
 * questions into four groups of parallel arrays, then walks the list again for the choice fill-in
 * entries. read visits the groups in the same order, so a page of mixed types comes back sorted by
 * type. Both rely on position: result i and the names at i belong to content i. The helpers hold
 * the rules the two directions share, such as the blank markup, the letters for option numbers and
 * the joined choice fill-in answers.
 */
#include "exercisepagefile.h"

#include "exercisemarkup.h"
#include "scriptdatareader.h"

#include <QDebug>
#include <QLoggingCategory>

#include <algorithm>

// The QtInfoMsg threshold keeps the debug lines below silent unless a logging rule turns them on.
Q_LOGGING_CATEGORY(lcExerciseFile, "vemo.editor.exercise.file", QtInfoMsg)

namespace {

const QString kFullBlank = QStringLiteral("（）");

// The quoted-list form: each entry between double quotes, "," between them.
QString quotedList(const QStringList &list)
{
    PageLiteralWriter w;
    w.strings(list);
    const QString text = w.text();
    // Cuts off the first and last character, the brackets of the array: ["a","b"] becomes "a","b".
    return text.mid(1, text.size() - 2);
}

// A question text in its stored form: typed text escaped, then the blanks as markup. A text
// that already carries the markup gets it once.
QString selQuestionHtml(QString text)
{
    // The markup has to go back to plain brackets before escaping, or its "<" and ">" would become
    // entities and the blank would show as text. Escaping leaves the full-width brackets alone, so
    // they can mark the places until the markup is put in.
    text.replace(ExercisePageFile::selBlankHtml(), kFullBlank);
    text = ExerciseMarkup::htmlEscaped(text);
    text.replace(kFullBlank, ExercisePageFile::selBlankHtml());
    return text;
}

QString fillQuestionHtml(QString text)
{
    // Same three steps with "_" as the placeholder. Each underscore becomes an input of its own,
    // so "__" gives two blanks.
    text.replace(ExercisePageFile::fillBlankHtml(), QStringLiteral("_"));
    text = ExerciseMarkup::htmlEscaped(text);
    text.replace(QLatin1Char('_'), ExercisePageFile::fillBlankHtml());
    return text;
}

// Leaves the blanks as full-width brackets; sentenceHtml puts the list markup in afterwards, when
// it can no longer be escaped.
QString selFillSentenceHtml(QString text)
{
    text.replace(ExercisePageFile::selFillBlankHtml(), kFullBlank);
    return ExerciseMarkup::htmlEscaped(text);
}

// "A" -> "1" ... "Z" -> "26"; any other character stays.
QString letterNumbers(const QString &letters)
{
    // The numbers are joined without a separator, "AC" giving "13", which is why the multiple
    // choice branch of read passes one letter at a time.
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

// Numbers and booleans count as text too, so a question or option stored as a bare 12 is kept
// instead of skipped.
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
    // Only the names are restored. item writes index 0 for every name, so the file says nothing
    // about positions and the index fields keep their -1.
    question.strNianJi = name("grade");
    question.strKeWen = name("keWen");
    question.strNanDu = name("nanDu");
    question.strKaoDian = name("kaoDian");
}

// The type name comes from the code, not from the title in the file, so it follows the current
// translation.
struLianXiTiMu loadedQuestion(int type)
{
    struLianXiTiMu question;
    question.iLeiXing = type;
    question.strLeiXing = leiXingName(type);
    return question;
}

// Leaves *type untouched on failure, and the return value lets the caller tell a missing type from
// a stored 0. Text with spaces around the number, such as " 3 ", is accepted.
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

// An unknown type gives "", so the callers still write one item per question and the positions
// hold.
QString infoName(const struTiMuInfo &info, const QString &type)
{
    if (type == QLatin1String("grade"))
        return info.strNianJi;
    if (type == QLatin1String("keWen"))
        return info.strKeWen;
    if (type == QLatin1String("nanDu"))
        return info.strNanDu;
    if (type == QLatin1String("kaoDian"))
        return info.strKaoDian;
    return QString();
}

// One classification item: {name:"...",index:0}.
void item(PageLiteralWriter &w, const QString &name)
{
    w.beginObject().key(QStringLiteral("name")).string(name).key(QStringLiteral("index")).number(0).endObject();
}

// The four classification arrays of a group, one item per question.
void classification(PageLiteralWriter &w, const QList<struTiMuInfo> &infos)
{
    // These are the keys that readNames looks up and infoName understands; a change here has to be
    // made in both.
    for (const char *key : {"grade", "keWen", "nanDu", "kaoDian"}) {
        w.quotedKey(QLatin1String(key)).beginArray();
        for (const struTiMuInfo &info : infos)
            item(w, infoName(info, QLatin1String(key)));
        w.endArray();
    }
}

// The one-item arrays of a choice fill-in entry ('grade':[{name:"...",index:0}]).
void oneItem(PageLiteralWriter &w, const char *key, const QString &name)
{
    w.quotedKey(QLatin1String(key), QLatin1Char('\'')).beginArray();
    item(w, name);
    w.endArray();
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
    // Comparing with the number written back rejects forms that toInt accepts but that are not
    // plain, such as "01" or " 1". For "3" the letter is 'A' + 2, "C".
    if (!ok || n < 1 || n > kMaxLetters || QString::number(n) != number)
        return QString();
    return QString(QChar(char16_t('A' + n - 1)));
}

QString ExercisePageFile::xuanTianResult(const QStringList &answers)
{
    QStringList parts;
    for (const QString &answer : answers) {
        // The search starts at the second character, so an answer that is just "," stays whole,
        // while "a,b" adds the two parts "a" and "b".
        if (answer.indexOf(QLatin1Char(','), 1) > 0)
            parts += answer.split(QLatin1Char(','));
        else
            parts << answer;
    }
    return parts.join(QStringLiteral("、"));
}

QStringList ExercisePageFile::xuanTianParts(const QString &result, const QStringList &pool)
{
    const QString mark = QStringLiteral("、");
    const QStringList cut = result.split(mark);
    // Without a pool there is nothing to tell a separator from a "、" inside an answer, so each
    // piece counts as a part.
    if (pool.isEmpty() || !result.contains(mark))
        return cut;
    // The pool holds each answer whole unless it had "/" or "," after its first character;
    // "," parts are cut in the result as well, "/" answers stand whole there.
    QStringList left = pool;
    // Claims an answer from the pool by removing it, or its "/" pieces, so that one pool entry
    // serves only one answer. The removal happens on a copy, so a failed attempt, say "a/b" with
    // only "a" left, changes nothing.
    const auto take = [&left](const QString &answer) {
        const QStringList pieces =
            answer.indexOf(QLatin1Char('/'), 1) > 0 ? answer.split(QLatin1Char('/')) : QStringList{answer};
        QStringList rest = left;
        for (const QString &piece : pieces) {
            if (!rest.removeOne(piece))
                return false;
        }
        left = rest;
        return true;
    };
    QStringList parts;
    for (int i = 0; i < cut.size();) {
        int end = i + 1;
        // The longest run first: "甲、乙、丙" as one answer beats "甲、乙" and "丙".
        for (int j = int(cut.size()); j > i + 1; --j) {
            // With the result "甲、乙、丙" and a pool of "甲、乙" and "丙", the run of three is not found,
            // the run of two is, and "丙" is then taken alone, which gives two parts.
            if (take(cut.mid(i, j - i).join(mark))) {
                end = j;
                break;
            }
        }
        // A part standing alone uses up its pool entry too, so a later run can't claim it. The
        // return value doesn't matter, because the part is kept even when the pool lacks it.
        if (end == i + 1)
            take(cut.at(i));
        parts << cut.mid(i, end - i).join(mark);
        i = end;
    }
    return parts;
}

QStringList ExercisePageFile::xuanTianAnswers(const QString &result, const QStringList &sentences,
                                              const QStringList &pool)
{
    QStringList answers;
    // Besides saving work, this guarantees that answers has a last entry for the leftover step
    // below.
    if (sentences.isEmpty())
        return answers;
    const QStringList parts = xuanTianParts(result, pool);
    int next = 0;
    for (int j = 0; j < sentences.size(); ++j) {
        const int blanks = sentences.at(j).count(QStringLiteral("（"));
        // A sentence without a blank still takes one part, and the count is capped at what is
        // left. With parts x, y, z and sentences of two and one blanks, the answers are "x,y" and
        // "z"; once the parts run out, the remaining sentences get "".
        const int take = std::min(std::max(blanks, 1), int(parts.size()) - next);
        answers << (take > 0 ? QStringList(parts.mid(next, take)).join(QLatin1Char(',')) : QString());
        next += std::max(take, 0);
    }
    // More parts than blanks: they stay with the last sentence rather than being lost.
    if (next < parts.size()) {
        QStringList rest = parts.mid(next);
        // An empty last answer is left out of the join, since it would put a stray "," in front.
        if (!answers.last().isEmpty())
            rest.prepend(answers.last());
        answers.last() = rest.join(QLatin1Char(','));
    }
    return answers;
}

// "/" is tested before ",", so "a/b,c" splits into "a" and "b,c". As in xuanTianResult, a
// separator in first place alone doesn't split an entry.
QStringList ExercisePageFile::answerPool(const QStringList &answers, QRandomGenerator &random)
{
    QStringList kept;
    QStringList pieces;
    for (const QString &entry : answers) {
        if (entry.indexOf(QLatin1Char('/'), 1) > 0)
            pieces += entry.split(QLatin1Char('/'));
        else if (entry.indexOf(QLatin1Char(','), 1) > 0)
            pieces += entry.split(QLatin1Char(','));
        else
            kept << entry;
    }
    kept += pieces;
    // The outcome depends on the order before the shuffle as well as on the generator's state. The
    // C++ standard doesn't fix how std::shuffle draws its numbers, so the same seed may give
    // another order with another standard library.
    std::shuffle(kept.begin(), kept.end(), random);
    return kept;
}

QStringList ExercisePageFile::sentenceHtml(const QStringList &sentences)
{
    QStringList out;
    // The list markup goes in after escaping, so its angle brackets stay real tags.
    for (const QString &sentence : sentences)
        out << selFillSentenceHtml(sentence).replace(kFullBlank, selFillBlankHtml());
    return out;
}

QString ExercisePageFile::daAnListToString(QStringList stringList, int type, QRandomGenerator &random)
{
    // Only type 1 draws from random; the other types give the same text for the same list.
    switch (type) {
    case 1:
        return quotedList(answerPool(stringList, random));
    case 2:
        return stringList.join(QLatin1Char(','));
    case 3:
        return quotedList(sentenceHtml(stringList));
    case 4:
        return quotedList(stringList);
    default:
        return QString();
    }
}

QStringList ExercisePageFile::daAnStringToList(const QString &strDaAn)
{
    // An empty string gives a list with one empty entry, not an empty list.
    return strDaAn.split(QLatin1Char(','), Qt::KeepEmptyParts, Qt::CaseSensitive);
}

QString ExercisePageFile::strMidLast(const QString &strText)
{
    // For an empty text the length is -1, which left() treats as the whole string, so the result
    // is empty as well.
    return strText.left(strText.size() - 1);
}

QString ExercisePageFile::strTiMuInfo(const QList<struTiMuInfo> &tiMuInfoList, const QString &strType)
{
    PageLiteralWriter w;
    w.beginArray();
    for (const struTiMuInfo &info : tiMuInfoList)
        item(w, infoName(info, strType));
    w.endArray();
    const QString text = w.text();
    // Removes the array brackets, leaving items such as {name:"x",index:0} separated by commas. An
    // unknown strType still gives one item per question, each with an empty name.
    return text.mid(1, text.size() - 2);
}

PageLiteralWriter ExercisePageFile::write(const QList<struLianXiTiMu> &questions, int selType, int fillType,
                                          quint32 seed)
{
    struct Group
    {
        QList<struTiMuInfo> infos;
        QStringList results;
        QStringList texts;
        QList<QStringList> options;
    };
    // Within a group, entry i of infos, results and texts describes the same question, so each
    // branch below has to append to all three; the choice groups append options as well.
    Group judge, sel, more, fill;
    for (const struLianXiTiMu &question : questions) {
        switch (question.iLeiXing) {
        case kPanDuan:
            judge.infos << tiMuInfoOf(question);
            // Each value other than 1, the unset 0 included, is stored as "错误" and is read back as
            // 2.
            judge.results << (question.iPanDuanDaAn == 1 ? QStringLiteral("正确") : QStringLiteral("错误"));
            judge.texts << question.strTiMu;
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
                // The letters follow the order of the list, so "1" and "3" give "AC". A number
                // outside 1 to 26 adds nothing.
                for (const QString &number : question.daAnList)
                    letters += answerLetter(number);
            }
            Group &group = single ? sel : more;
            group.infos << tiMuInfoOf(question);
            group.results << letters;
            group.texts << selQuestionHtml(question.strTiMu);
            group.options << question.xuanXiangList;
            break;
        }
        case kTianKong:
            fill.infos << tiMuInfoOf(question);
            fill.results << question.strDaAn;
            fill.texts << fillQuestionHtml(question.strTiMu);
            break;
        // Choice fill-in questions are written by the second loop below; a code outside the enum
        // is not written at all.
        default:
            break;
        }
    }

    PageLiteralWriter w(QStringLiteral("lx_Data"), QStringLiteral("="));
    w.beginObject();
    // A null type leaves out the "type" member. options is read only for the choice groups, the
    // ones that fill it, so g.options.at(i) stays in range.
    const auto group = [&w](const char *name, const char *titleKey, const QString &title, const Group &g,
                            bool choice, const int *type) {
        w.key(QLatin1String(name)).beginObject();
        if (type)
            w.quotedKey(QStringLiteral("type")).number(*type);
        w.quotedKey(QLatin1String(titleKey)).string(title);
        classification(w, g.infos);
        w.quotedKey(QStringLiteral("result")).strings(g.results);
        w.quotedKey(QStringLiteral("content")).beginArray();
        for (int i = 0; i < g.texts.size(); ++i) {
            if (!choice) {
                w.string(g.texts.at(i));
                continue;
            }
            w.beginObject().key(QStringLiteral("qus")).string(g.texts.at(i));
            w.key(QStringLiteral("ans")).strings(g.options.at(i)).endObject();
        }
        w.endArray().endObject();
    };
    // All four groups are written even when no question falls into them; their arrays are then
    // empty.
    group("judge", "title:", QStringLiteral("判断题"), judge, false, nullptr);
    group("sel", "title", QStringLiteral("单选题"), sel, true, &selType);
    group("moreSel", "title", QStringLiteral("多选题"), more, true, nullptr);
    group("fill", "title", QStringLiteral("填空题"), fill, false, &fillType);

    // The choice fill-in group ends each of its members, and each entry, with a comma.
    w.key(QStringLiteral("sel_fill")).beginObject(PageLiteralWriter::AfterEach);
    w.quotedKey(QStringLiteral("title")).string(QStringLiteral("选择填空题"));
    w.quotedKey(QStringLiteral("fill_txt")).beginArray(PageLiteralWriter::AfterEach);
    QStringList results;
    for (const struLianXiTiMu &question : questions) {
        if (question.iLeiXing != kXuanZeTianKong)
            continue;
        // Each question has its own generator, so editing one doesn't reshuffle the pools of the
        // others. The characters 0 and 1 separate entries and lists, so the sentences "a" and "b"
        // hash a different string than a single "ab". qHash called directly uses its fixed default
        // seed, not the per-process one of QHash.
        QRandomGenerator random(seed ^ qHash(question.strTiMu + QChar(0) + question.xuanTianNeiRongList.join(QChar(0))
                                             + QChar(1) + question.xuanTianDaAnList.join(QChar(0))));
        const QStringList pool = answerPool(question.xuanTianDaAnList, random);
        const QStringList content = sentenceHtml(question.xuanTianNeiRongList);
        // Built from the unshuffled answers, because read hands the parts back to the sentences
        // from first to last.
        const QString result = xuanTianResult(question.xuanTianDaAnList);
        qCDebug(lcExerciseFile) << "strAnswer:" << pool << "strContent:" << content << "result:" << result;
        w.beginObject();
        w.quotedKey(QStringLiteral("caption"), QLatin1Char('\'')).string(question.strTiMu);
        oneItem(w, "grade", question.strNianJi);
        oneItem(w, "keWen", question.strKeWen);
        oneItem(w, "nanDu", question.strNanDu);
        oneItem(w, "kaoDian", question.strKaoDian);
        w.quotedKey(QStringLiteral("answer"), QLatin1Char('\'')).strings(pool);
        w.quotedKey(QStringLiteral("content"), QLatin1Char('\'')).strings(content);
        w.endObject();
        // Appended once per entry written, so result i belongs to entry i of fill_txt.
        results << result;
    }
    w.endArray();
    w.quotedKey(QStringLiteral("result")).strings(results);
    w.endObject();
    w.endObject();
    return w;
}

ExercisePageFile::Loaded ExercisePageFile::read(const DataValue &value)
{
    Loaded loaded;

    // True/false: a text per question; its result and names stand at the same position.
    {
        const DataValue group = value.property(u"judge");
        const DataValue contents = group.property(u"content");
        const DataValue results = group.property(u"result");
        // The contents decide how many questions there are. A skipped entry still advances i, so
        // the results and names after it stay with their own questions.
        for (int i = 0; i < contents.length(); ++i) {
            const DataValue text = contents.at(i);
            if (!isText(text)) {
                ++loaded.skipped;
                continue;
            }
            struLianXiTiMu question = loadedQuestion(kPanDuan);
            question.strTiMu = ScriptDataReader::str(text);
            // Each result other than the exact word "正确" is read as false.
            question.iPanDuanDaAn = ScriptDataReader::str(results.at(i)) == QStringLiteral("正确") ? 1 : 2;
            readNames(group, i, question);
            loaded.questions << question;
        }
    }

    // Single and multiple choice.
    for (const int type : {int(kDanXuan), int(kDuoXuan)}) {
        const DataValue group = value.property(type == kDanXuan ? u"sel" : u"moreSel");
        // Only the single choice group is written with a template type, so the multiple choice
        // group isn't asked for one.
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
            // The blanks are converted before unescaping. The other way round, markup that someone
            // had typed as text would turn into real markup first and then be taken for a blank.
            text.replace(selBlankHtml(), kFullBlank);
            question.strTiMu = ExerciseMarkup::htmlUnescaped(text);
            const DataValue options = entry.property(u"ans");
            // A single value in place of the array counts as a list with one option.
            question.xuanXiangList = options.isArray() ? texts(options)
                                     : isText(options) ? QStringList(ScriptDataReader::str(options))
                                                       : QStringList();
            const QString numbers = ScriptDataReader::str(results.at(i));
            if (type == kDanXuan) {
                // An empty result leaves the list empty, which write turns into "" again, so an
                // unanswered question survives the round trip.
                if (!numbers.isEmpty())
                    question.daAnList << letterNumbers(numbers);
            } else {
                // One entry per letter: "AC" gives "1" and "3".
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
            // Blanks first, then entities, for the same reason as in the choice groups.
            html.replace(fillBlankHtml(), QStringLiteral("_"));
            question.strTiMu = ExerciseMarkup::htmlUnescaped(html);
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
                question.xuanTianNeiRongList << ExerciseMarkup::htmlUnescaped(sentence);
            }
            // Keeps the result text as stored, with its "、" separators; the split form goes into
            // xuanTianDaAnList.
            question.strDaAn = ScriptDataReader::str(results.at(i));
            // Has to follow the loop that fills the sentences, because the parts are shared out by
            // counting "（" in them. The stored blank has an ASCII bracket, so the count works only
            // on the converted sentences.
            question.xuanTianDaAnList = xuanTianAnswers(question.strDaAn, question.xuanTianNeiRongList,
                                                        texts(entry.property(u"answer")));
            readNames(entry, 0, question);
            loaded.questions << question;
        }
    }
    if (loaded.skipped)
        qCDebug(lcExerciseFile) << "entries that are no question:" << loaded.skipped;
    return loaded;
}
