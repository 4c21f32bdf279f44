/*
 * Turns a one-line text into a CourseMerge::Course and back, so that a test can state a course and
 * compare a result as strings. Parsing moves one cursor through the text in nested loops, one per
 * level, and fills the outline and the lesson records side by side, joined by the lesson's id.
 * Printing follows the outline and looks up each lesson's record by that id. Text that breaks the
 * notation ends the test program instead of giving half a course.
 */
#pragma once

// A course written small for the merge's tests: units "title[lesson,...]" joined by ";", a lesson
// "title#id{column,...}", a column "name#id(page,...)", a page "title@folder" (a lianyilian page
// in "<folder>/line/").

#include "coursemerge.h"

#include <QStringList>

class Notation
{
public:
    // For example, "U[A#11{P#22(x@a,y@b)}]" gives unit U with lesson 11, whose column 22 holds
    // pages 1 and 2 in folders a and b.
    static CourseMerge::Course parse(const QString &text)
    {
        Notation n(text);
        CourseMerge::Course course;
        while (n.m_at < n.m_text.size()) {
            CourseOutline::Unit unit;
            unit.title = n.word();
            n.expect('[');
            while (!n.take(']')) {
                // The comma is optional, so the same loop serves the first lesson and later ones.
                // A text that ends before the bracket closes cannot loop forever: word() gives ""
                // and expect() stops the program.
                n.take(',');
                CourseOutline::Lesson lesson;
                lesson.title = n.word();
                n.expect('#');
                lesson.idText = n.word();
                struKeWenNeiRong record;
                record.iKeWenId = lesson.id();
                // A lesson without braces still gets a record, with no columns, exactly as "{}"
                // would.
                if (n.take('{')) {
                    while (!n.take('}')) {
                        n.take(',');
                        struKeWenLanMu column;
                        column.iKeWenId = record.iKeWenId;
                        column.strLanMuText = n.word();
                        n.expect('#');
                        column.iLanMuId = n.word().toInt();
                        if (n.take('(')) {
                            while (!n.take(')')) {
                                n.take(',');
                                struKeWenNeiRongInfo page;
                                page.strNeiRongText = n.word();
                                n.expect('@');
                                page.strHtmlDir = n.word();
                                page.strHtmlSubDir = QStringLiteral("/line/");
                                page.iVariant = 1;
                                // Counts through the whole course, not per column, so ids and
                                // object names are unique within one parse. Each parse starts
                                // again at 1, so two courses parsed apart share page ids.
                                page.iNeiRongId = ++n.m_pages;
                                page.strObjName = QStringLiteral("label_tupian_lianyilian_%1").arg(page.iNeiRongId);
                                page.iKeWenId = record.iKeWenId;
                                page.iLanMuId = column.iLanMuId;
                                column.neiRongList << page;
                            }
                        }
                        record.lanMuList << column;
                    }
                }
                unit.lessons << lesson;
                course.lessons << record;
            }
            course.outline.units << unit;
            n.take(';');
        }
        return course;
    }

    // Page ids, object names and sub-folders are left out, so equal strings do not prove equal
    // courses. Empty lists lose their brackets: "A#11{}" comes back as "A#11".
    static QString print(const CourseMerge::Course &course)
    {
        QStringList units;
        for (const CourseOutline::Unit &unit : course.outline.units) {
            QStringList lessons;
            for (const CourseOutline::Lesson &lesson : unit.lessons) {
                QString text = lesson.title + '#' + lesson.idText;
                QStringList columns;
                for (const struKeWenNeiRong &record : course.lessons) {
                    if (record.iKeWenId != lesson.id())
                        continue;
                    for (const struKeWenLanMu &column : record.lanMuList) {
                        QStringList pages;
                        for (const struKeWenNeiRongInfo &page : column.neiRongList)
                            pages << page.strNeiRongText + '@' + page.strHtmlDir;
                        columns << column.strLanMuText + '#' + QString::number(column.iLanMuId)
                                       + (pages.isEmpty() ? QString() : '(' + pages.join(',') + ')');
                    }
                    // Only the first record with the lesson's id is printed. A lesson without a
                    // record looks like one without columns, and a record whose lesson is not in
                    // the outline does not appear.
                    break;
                }
                lessons << text + (columns.isEmpty() ? QString() : '{' + columns.join(',') + '}');
            }
            units << unit.title + '[' + lessons.join(',') + ']';
        }
        return units.join(';');
    }

private:
    explicit Notation(const QString &text)
        : m_text(QString(text).remove(' '))
    {
    }
    QString word()
    {
        const int start = m_at;
        // Stops before a delimiter without consuming it, and may give an empty word. Titles and
        // folders therefore cannot contain these characters.
        while (m_at < m_text.size() && !QStringLiteral("[]{}(),;#@").contains(m_text.at(m_at)))
            ++m_at;
        return m_text.mid(start, m_at - start);
    }
    // Moves the cursor only on a match, which lets callers use it to test for an optional part.
    bool take(char c)
    {
        if (m_at < m_text.size() && m_text.at(m_at) == QLatin1Char(c)) {
            ++m_at;
            return true;
        }
        return false;
    }
    void expect(char c)
    {
        // The position counts in the text with its spaces removed, which is also the text printed.
        if (!take(c))
            qFatal("fixture: '%c' expected at %d of %s", c, m_at, qPrintable(m_text));
    }

    QString m_text;
    int m_at = 0;
    int m_pages = 0;
};

