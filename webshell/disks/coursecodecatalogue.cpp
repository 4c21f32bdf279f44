/*
 * Turns the code text of a course disk into display names and launcher records. parseCourseCode
 * cuts the code out with courseCodeOf, reads grade and term by position, then takes the first rule
 * that matches and builds its records through record and subjectCourse. The folder in those
 * records comes from g_strDiskDir, so a caller sets that global before parsing. Records pile up in
 * g_listDiskCourse until a caller clears it; the title goes back as the return value and is not
 * stored here.
 */
#include "coursecodecatalogue.h"

#include <QDebug>

QList<struDiskCourse> g_listDiskCourse;
QString g_strDiskDir;
QString g_strDiskCourseTitle;

namespace {

const QString kJingZhuang = QStringLiteral("精装版");
const QString kDot = QStringLiteral("·");

// The pieces of one code, handed together to the record builders. For "1203a" they are code
// "1203a", gt "3a", grade 三年级 and term 上册.
struct Parts
{
    QString code;
    QString gt;     // grade number and term letter as the sub-codes carry them
    QString grade;  // R
    QString term;   // Q
};

// Reads g_strDiskDir at the moment of the call, so the record belongs to the disk being read at
// that time.
struDiskCourse record(const QString &subCode, const QString &exe, const QString &title, const QString &keMu,
                      const QString &banBen, const Parts &p)
{
    struDiskCourse course;
    course.strDir = g_strDiskDir;
    course.strCourseNameFrom = subCode;
    course.strExeName = exe;
    course.strCourseName = title;
    course.strKeMu = keMu;
    course.strNianJi = p.grade;
    course.strXueQi = p.term;
    course.strBanBen = banBen;
    return course;
}

// A subject course of the deluxe edition: prefix + GT, its launcher, "<subject><R><Q>·<edition>".
struDiskCourse subjectCourse(const QString &prefix, const QString &exe, const QString &subject,
                             const QString &edition, const Parts &p)
{
    // Prefix "220" with gt "3a" and subject 数学 gives sub-code "2203a" and title 数学三年级上册·精装版.
    return record(prefix + p.gt, exe, subject + p.grade + p.term + kDot + edition, subject, edition, p);
}

} // namespace

QString subjectName(const QString &digit)
{
    if (digit == QLatin1String("1"))
        return QStringLiteral("语文");
    if (digit == QLatin1String("2"))
        return QStringLiteral("数学");
    if (digit == QLatin1String("3"))
        return QStringLiteral("英语");
    return QString();
}

QString editionName(const QString &digits)
{
    if (digits == QLatin1String("10"))
        return QStringLiteral("简装版");
    if (digits == QLatin1String("20"))
        return kJingZhuang;
    if (digits == QLatin1String("30"))
        return QStringLiteral("教师版");
    return QString();
}

QString gradeName(int grade)
{
    static const char *const names[] = {"一年级", "二年级", "三年级", "四年级", "五年级", "六年级"};
    // The range test comes first, so the index stays within 0 to 5. Grade 0, which parseCourseCode
    // uses for an unreadable digit, gives an empty name.
    return grade >= 1 && grade <= 6 ? QString::fromUtf8(names[grade - 1]) : QString();
}

QString termName(const QString &letter)
{
    // Case matters: "A" has no term name, though parseCourseCode still carries the letter into the
    // sub-codes.
    if (letter == QLatin1String("a"))
        return QStringLiteral("上册");
    if (letter == QLatin1String("b"))
        return QStringLiteral("下册");
    return QString();
}

QString seriesName(int series)
{
    switch (series) {
    case 4: return QStringLiteral("自然拼读");
    case 5: return QStringLiteral("思维训练");
    case 6: return QStringLiteral("国学启蒙");
    default: return QString();
    }
}

QString launcherForSubject(const QString &digit)
{
    if (digit == QLatin1String("1"))
        return QStringLiteral("tovrak.exe");
    if (digit == QLatin1String("2"))
        return QStringLiteral("tovmel.exe");
    if (digit == QLatin1String("4"))
        return QStringLiteral("pellocan.exe");
    if (digit == QLatin1String("5"))
        return QStringLiteral("drusko.exe");
    if (digit == QLatin1String("6"))
        return QStringLiteral("kamiru.exe");
    return QString();   // "3" and anything else: the player picks the English launcher itself
}

QString courseCodeOf(const QString &descriptorText)
{
    QString code = descriptorText;
    // One "c" is dropped before the dash is looked for: "c1203a-7" becomes "1203a-7", and the dash
    // at index 5 then cuts it to "1203a".
    if (code.startsWith(QLatin1Char('c')))
        code.remove(0, 1);
    const int dash = code.indexOf(QLatin1Char('-'));
    // A dash at index 0 counts too and leaves an empty code.
    if (dash >= 0)
        code.truncate(dash);
    return code;
}

QString parseCourseCode(const QString &descriptorText)
{
    Parts p;
    p.code = courseCodeOf(descriptorText);
    const QString &code = p.code;
    bool ok = false;
    // mid past the end of a short code gives an empty string, so such a code ends up with grade 0
    // and no term instead of reading out of range.
    int grade = code.mid(3, 1).toInt(&ok);
    if (!ok)
        grade = 0;
    const QString termLetter = code.mid(4, 1);
    p.gt = QString::number(grade) + termLetter;
    p.grade = gradeName(grade);
    p.term = termName(termLetter);

    const QString s4 = seriesName(4);
    const QString s5 = seriesName(5);
    const QString s6 = seriesName(6);
    const QString yuWen = subjectName(QStringLiteral("1"));
    const QString shuXue = subjectName(QStringLiteral("2"));
    const QString yingYu = subjectName(QStringLiteral("3"));
    const QString tovrak = QStringLiteral("tovrak.exe");
    const QString tovmel = QStringLiteral("tovmel.exe");
    const QString vandi = QStringLiteral("vandi.exe");
    const QString RQ = p.grade + p.term;

    // Works on a copy that already holds the records of disks read earlier; this disk's records go
    // after them and the global is replaced once, at the end.
    QList<struDiskCourse> list = g_listDiskCourse;
    QString title;
    // The rules run from top to bottom and the first match wins. The "contains" tests further down
    // match anywhere in the code, so moving them up would let them claim codes that a prefix rule
    // takes now. "1403a" matches here and gives the sub-courses "3203a" and "4203a".
    if (code.startsWith(QLatin1String("140"))) {
        title = yingYu + QLatin1Char('+') + s4 + RQ;
        list << subjectCourse(QStringLiteral("320"), vandi, yingYu, kJingZhuang, p)
             << subjectCourse(QStringLiteral("420"), launcherForSubject(QStringLiteral("4")), s4, kJingZhuang, p);
    } else if (code.startsWith(QLatin1String("240"))) {
        title = shuXue + QLatin1Char('+') + s5 + RQ;
        // The second record is built by record directly because its title puts grade and term
        // first: "2403a" gives "5203a" with 三年级上册思维训练·精装版.
        list << subjectCourse(QStringLiteral("220"), tovmel, shuXue, kJingZhuang, p)
             << record(QStringLiteral("520") + p.gt, launcherForSubject(QStringLiteral("5")), RQ + s5 + kDot + kJingZhuang,
                       s5, kJingZhuang, p);
    } else if (code.startsWith(QLatin1String("150"))) {
        title = yuWen + QLatin1Char('+') + shuXue + RQ;
        list << subjectCourse(QStringLiteral("120"), tovrak, yuWen, kJingZhuang, p)
             << subjectCourse(QStringLiteral("220"), tovmel, shuXue, kJingZhuang, p);
    } else if (code.startsWith(QLatin1String("420"))) {
        title = s4 + RQ;
        // On its own this series has grade and term first in the record's title; in the "140"
        // bundle the same sub-code has the series name first.
        list << record(QStringLiteral("420") + p.gt, launcherForSubject(QStringLiteral("4")), RQ + s4 + kDot + kJingZhuang,
                       s4, kJingZhuang, p);
    } else if (code.startsWith(QLatin1String("160"))) {
        title = RQ + QStringLiteral("精装版（语文+数学+英语）");
        list << subjectCourse(QStringLiteral("120"), tovrak, yuWen, kJingZhuang, p)
             << subjectCourse(QStringLiteral("220"), tovmel, shuXue, kJingZhuang, p)
             << subjectCourse(QStringLiteral("320"), vandi, yingYu, kJingZhuang, p);
    } else if (code.contains(QLatin1String("170"))) {
        title = RQ + QStringLiteral("精装版(语文+数学+英语)");
        // English is "310" plus gt in the 牛津版 edition here, where the "160" bundle has "320" and
        // 精装版.
        list << subjectCourse(QStringLiteral("120"), tovrak, yuWen, kJingZhuang, p)
             << subjectCourse(QStringLiteral("220"), tovmel, shuXue, kJingZhuang, p)
             << subjectCourse(QStringLiteral("310"), vandi, yingYu, QStringLiteral("牛津版"), p);
    } else if (code.contains(QLatin1String("6201a")) || code.contains(QLatin1String("6202a"))
               || code.contains(QLatin1String("6203a"))) {
        // One of the three texts is known to be present, so the last choice means "6203a". A code
        // "6202a" gives 第二辑 as title part and edition, and its "2a" also fills gt, grade and term.
        const QString volume = code.contains(QLatin1String("6201a"))   ? QStringLiteral("第一辑")
                               : code.contains(QLatin1String("6202a")) ? QStringLiteral("第二辑")
                                                                        : QStringLiteral("第三辑");
        title = s6 + volume;
        list << record(QStringLiteral("620") + p.gt, launcherForSubject(QStringLiteral("6")), title, s6, volume, p);
    } else if (code.contains(QLatin1String("520"))) {
        title = RQ + s5 + kDot + kJingZhuang;
        list << record(QStringLiteral("520") + p.gt, launcherForSubject(QStringLiteral("5")), title, s5, kJingZhuang, p);
    } else {
        // A plain code: "1203a" reads as 语文, edition "20", grade 3, term "a", and gives the title
        // 语文三年级上册·精装版 with one record.
        const QString first = code.left(1);
        const QString subject = subjectName(first);
        const QString edition = editionName(code.mid(1, 2));
        title = subject + RQ + kDot + edition;
        const QString exe = first == QLatin1String("1")   ? tovrak
                            : first == QLatin1String("2") ? tovmel
                            : first == QLatin1String("3") ? vandi
                                                          : QString();
        // A first digit other than 1, 2 or 3 adds no record, but the title still goes back to the
        // caller.
        if (!exe.isEmpty())
            list << record(code, exe, title, subject, edition, p);
    }
    g_listDiskCourse = list;
    qDebug() << "strCourseName:" << code << title << g_listDiskCourse.size();
    return title;
}
