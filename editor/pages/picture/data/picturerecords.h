#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The records the picture, media, goal and evaluation pages are read into and written from.

// One row of the evaluation sheet: its left text and its cells in row order.
struct struPingJiaDanInfo
{
    QString left;
    QStringList content;
};

// One card of the picture pages: the type text, the picture's file name ("" for none) and the
// name text, both texts in the form the teacher types (pinyin in brackets).
struct struTuPianInfo
{
    QString title;
    QString img;
    QString name;
};

// One item group of the collection page: its picture's file name, its name and the audio
// name a file may carry (always written empty).
struct struJiHeInfo
{
    QString img;
    QString font;
    QString vol;
};

// One word of the knowledge accumulation page, in the form the teacher types, and its
// picture's file name.
struct struZhiShiJiLei
{
    QString content;
    QString img;
};

// The picture-audio-text page: its paragraphs, its audio file and its intro pictures.
struct struTuPianThreeInfo
{
    QStringList paragraphs;
    QString volume;
    QStringList slides;
};

// The collection page: its introduction paragraphs, its audio file and its item groups.
struct struJiHePage
{
    QStringList paragraphs;
    QString volume;
    QList<struJiHeInfo> items;
};

// One goal of the teaching goals pages: its text in the edit form (the rich text of its box)
// and its category index (0 to 7, see TeachTargetPageFile).
struct struTeachTarget
{
    QString html;
    int category = 0;
};

// The teaching goals page: the goals in load order and the goal picture's file name.
struct struTeachTargetPage
{
    QList<struTeachTarget> goals;
    QString img;
};

// The video page.
struct struShiPinInfo
{
    QString align;   // "left" or "center"
    QString src;     // "media/" + the video's file name
    QString title;
};
