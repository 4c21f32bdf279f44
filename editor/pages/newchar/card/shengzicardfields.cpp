/*
 * Copies text between a form's widgets and a struShengZiInfo, and keeps a list of such records
 * with one lookup key, the character. The methods are const because they change the widgets
 * pointed to, not the pointers.
 */
#include "shengzicardfields.h"

#include "newchartext.h"

#include <QLabel>
#include <QLineEdit>

// Only the members listed here are overwritten; whatever else r holds, such as its rows, stays as
// the caller left it.
void ShengZiCardFields::read(struShengZiInfo &r) const
{
    r.shengzi = word->text().trimmed();
    r.duyin = pinyin->text().trimmed();
    r.bushou = bushou->text().trimmed();
    r.yinxu = yinxu->text().trimmed();
    r.jiegou = jiegou->text().trimmed();
    r.bihua = bihua->text().trimmed();
    r.jinyizi = jinyi->text().trimmed();
    r.fanyizi = fanyi->text().trimmed();
    r.shuxietishi = shuxietishi->text().trimmed();
    r.shuxietishiWave = shuxietishiWave->text().trimmed();
    r.shiyi = shiyi->text().trimmed();
    r.shiyiWave = shiyiWave->text().trimmed();
    r.zaoju = zaoju->text().trimmed();
    r.zaojuWave = zaojuWave->text().trimmed();
    r.bishunPic = bishunPic->text().trimmed();
    r.duyinWave = duyinWave->text().trimmed();
    r.shipinVideo = shipinVideo->text().trimmed();
}

void ShengZiCardFields::show(const struShengZiInfo &r) const
{
    word->setText(r.shengzi);
    pinyin->setText(r.duyin);
    bushou->setText(r.bushou);
    yinxu->setText(r.yinxu);
    jiegou->setText(r.jiegou);
    bihua->setText(r.bihua);
    jinyi->setText(r.jinyizi);
    fanyi->setText(r.fanyizi);
    shuxietishi->setText(r.shuxietishi);
    shiyi->setText(r.shiyi);
    zaoju->setText(r.zaoju);
}

// The stroke field receives a converted value, so a later read() stores the count and not the
// dictionary's stroke names.
void ShengZiCardFields::showLookup(const struShengZiInfo &r) const
{
    bushou->setText(r.bushou);
    jiegou->setText(r.jiegou);
    // The dictionary's stroke column names the strokes; the field is their count.
    bihua->setText(NewCharText::strokeCount(r.bihua));
    jinyi->setText(r.jinyizi);
    fanyi->setText(r.fanyizi);
    shuxietishi->setText(r.shuxietishi);
    shiyi->setText(r.jieshi);
}

// The match is on character, not on r.shengzi: storing a record for 太 under the key 大 replaces 大
// in place and keeps its position in the list.
void ShengZiCardFields::store(QList<struShengZiInfo> &records, const QString &character, const struShengZiInfo &r)
{
    for (struShengZiInfo &existing : records) {
        if (existing.shengzi == character) {
            existing = r;
            return;
        }
    }
    records << r;
}
