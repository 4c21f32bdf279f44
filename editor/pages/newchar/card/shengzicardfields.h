#pragma once

#include "courserecords.h"

#include <QList>
#include <QString>

class QLabel;
class QLineEdit;

// The fields the new-character card and the entry dialog share under the same object names:
// the typed fields and the labels naming a media file, read into a record and shown from one.
class ShengZiCardFields
{
public:
    template <typename Form>
    explicit ShengZiCardFields(const Form *ui)
        : word(ui->lineEdit_word)
        , pinyin(ui->lineEdit_pinyin)
        , bushou(ui->lineEdit_bushou)
        , yinxu(ui->lineEdit_yinxu)
        , jiegou(ui->lineEdit_jiegou)
        , bihua(ui->lineEdit_bihuashu)
        , jinyi(ui->lineEdit_jinyici)
        , fanyi(ui->lineEdit_fanyici)
        , shuxietishi(ui->lineEdit_shuxietishi)
        , shiyi(ui->lineEdit_shiyi)
        , zaoju(ui->lineEdit_zaoju)
        , shuxietishiWave(ui->label_add_wave_shuxietishi)
        , shiyiWave(ui->label_add_wave_shiyi)
        , zaojuWave(ui->label_add_wave_zaoju)
        , bishunPic(ui->label_add_pic_bishun)
        , duyinWave(ui->label_add_wave_duyin)
        , shipinVideo(ui->label_add_video_shipin)
    {
    }

    // Every field and media name, trimmed (the picture and the rows are the form's own).
    void read(struShengZiInfo &r) const;
    // The typed fields from a record (the media labels have their own filled look).
    void show(const struShengZiInfo &r) const;
    // A dictionary answer in the fields both forms fill from it alike (the analysis in the
    // meaning field); the character, its reading and the sentence are the form's own.
    void showLookup(const struShengZiInfo &r) const;

    // The record of character is replaced by r, or r is added when there is none.
    static void store(QList<struShengZiInfo> &records, const QString &character, const struShengZiInfo &r);

private:
    QLineEdit *word;
    QLineEdit *pinyin;
    QLineEdit *bushou;
    QLineEdit *yinxu;
    QLineEdit *jiegou;
    QLineEdit *bihua;
    QLineEdit *jinyi;
    QLineEdit *fanyi;
    QLineEdit *shuxietishi;
    QLineEdit *shiyi;
    QLineEdit *zaoju;
    QLabel *shuxietishiWave;
    QLabel *shiyiWave;
    QLabel *zaojuWave;
    QLabel *bishunPic;
    QLabel *duyinWave;
    QLabel *shipinVideo;
};
