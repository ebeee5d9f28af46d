/*
 * Supplies the fixed choices for exit reasons, document types, laws, school types and banks. The
 * first three are written as one long text each, which split cuts into pairs of a code and a
 * display text that repeats the code; the exit reasons get a further run of entries computed in a
 * loop. The last two are plain texts without codes. Nothing is stored between calls: each function
 * builds its list anew and returns it by value.
 */
#include "personnel/personnel_lists.h"

#include <QStringList>

namespace velmora {

namespace {
// "code text" pairs separated by ';' in the order the card offers them.
Choices split(const char* list, const QString& between)
{
    // The separator goes between code and text for display only. With "- " the entry "10 Ölüm"
    // becomes code 10 and text "10- Ölüm". Codes stay text, so leading zeros as in 01 or 05510 are
    // kept.
    Choices out;
    // A semicolon ends an entry, so it cannot appear inside a description; commas, slashes and
    // dots can. A blank typed after a semicolon would give the next entry an empty code.
    for (const QString& item : QString::fromUtf8(list).split(QLatin1Char(';'))) {
        // Only the first blank divides, so a description may hold blanks and may start with a
        // number. An entry with no blank gives -1 here; left() and mid() then both return the
        // whole entry, and it would appear as its own code and text.
        const int blank = item.indexOf(QLatin1Char(' '));
        const QString code = item.left(blank);
        out.append({code, code + between + item.mid(blank + 1)});
    }
    return out;
}
} // namespace

Choices exitReasonChoices()
{
    // The codes have gaps, for example from 05 to 08 and from 28 to 30, so an entry's position
    // says nothing about its code. Look entries up by code, not by index.
    Choices c = split(
        "01 Deneme süreli iş sözleşmesinin işverence feshi;02 Deneme süreli iş sözleşmesinin işçi tarafından feshi;"
        "03 Belirsiz süreli iş sözleşmesinin işçi tarafından feshi (istifa);"
        "04 Belirsiz süreli iş sözleşmesinin işveren tarafından haklı sebep bildirilmeden feshi;"
        "05 Belirli süreli iş sözleşmesinin sona ermesi;08 Emeklilik (yaşlılık) veye toptan ödeme nedeniyle;"
        "09 Malulen emeklilik nedeniyle;10 Ölüm;11 İş kazası sonucu ölüm;12 Askerlik;13 Kadın işçinin evlenmesi;"
        "14 Emeklilik için yaş dışında diğer şartların tamamlanması;15 Toplu işçi çıkarma;"
        "16 Sözleşme sona ermeden sigortalının aynı işverene ait diğer işyerine nakli;17 İşyerinin kapanması;"
        "18 İşin sona ermesi;19 Mevsim bitimi;20 Kampanya bitimi;21 Statü değişikliği;22 Diğer nedenler;"
        "23 İşçi tarafından zorunlu nedenle fesih;24 İşçi tarafından sağlık nedeniyle fesih;"
        "25 İşçi tarafından işverenin ahlak ve iyiniyet kurallarına aykırı davra nedeni ile fesih;"
        "26 Disiplin kurulu kararı ile fesih;27 İşveren tarafından zorunlu nedenlerle ve tutukluluk nedeniyle fesih;"
        "28 İşveren tarafından sağlık nedeni ile fesih;30 Vize süresinin bitimi;"
        "31 Borçlar Kanunu, Sendikalar Kanunu, Grev ve Lokavt Kanunu kapsamında kendi istek ve kusuru dışında fesih;"
        "32 4046 sayılı Kanunun 21. maddesine göre özelleştirme nedeni ile feshi;33 Gazeteci tarafından sözleşmenin feshi;"
        "34 İşyerinin devri, işin veya işyerinin niteliğinin değişmesi nedeniyle fesih;37 KHK ile kamu görevinden çıkarma;"
        "38 Doğum nedeniyle işten ayrılma;39 696 KHK ile kamu işçiliğine geçiş;"
        "40 696 KHK ile kamu işçiliğine geçilememesi sebebiyle çıkış",
        QStringLiteral("- "));
    // The letters pair with consecutive codes from 42: k = 0 gives "42- 4857/25-II-A" and k = 8
    // gives "50- 4857/25-II-I". Inserting a letter in the middle would move the codes of all
    // letters after it. The loop appends, so these entries follow the ones from the text above.
    const QString letters = QStringLiteral("ABCDEFGHI");
    for (int k = 0; k < letters.size(); ++k) {
        const QString code = QString::number(42 + k);
        c.append({code, code + QStringLiteral("- 4857/25-II-") + letters[k]});
    }
    return c;
}

Choices documentTypeChoices()
{
    // Here the separator has no blank, so 14 is shown as "14-LİBYA". Some descriptions begin with
    // digits: "03 2098 S.KANUN IŞSIZ.DAHİL" still gives code 03, as the cut is made at the first
    // blank.
    return split(
        "01 TÜM SİG.KOLLARI/YABNC UYR;02 SOS.GÜV.DES PRİM BİLDİRGE;03 2098 S.KANUN IŞSIZ.DAHİL;04 YERALTI SÜREKLİ;"
        "05 YERALTI GRUPLU;06 YERÜSTÜ GRUPLU;07 ÇIRAK/STAJYER ÖĞRENCİ;08 EL HALICILIĞI,DOKUMACILIK;09 TOPLULUK;"
        "10 ANŞ.TABİ OLMAYAN YABANCI;11 Y.Ö.K KISMİ İSTİH.ÖĞRENCİ;12 GEÇİCİ 20.MADDE (SANDIK);13 AY.SİG.PRİM İŞSİZ.HARİÇ;"
        "14 LİBYA;15 ANLAŞMALI ÜLKE YAB.UYRUK;16 1798 S.KANUN IŞSIZ.HARIÇ;17 2098.GÖV.MALÜL.AYLIĞI AL.;"
        "18 GOREV-MALULLUK AYL. AL.;19 CEZA İNFAZ/TUTUKEVİ ÇALIŞ;20 ALMANYA FEDERAL CUM.ÇALIŞ;21 SGS İMZALANMAMIŞ ÜLKELER;"
        "22 MES.LİSESİ ZORUNLU STAJ;23 HARP ML3713/2330 KVS TABİ;24 HARP ML3713/2330 KISA+UZN;25 4447 İŞS.ALMY.KURSİYER;"
        "28 4046 21.MD.İŞ KAYBI TAZM.;29 60 GUN FİİLİ SÜR.ZAM.TABİ;30 İŞ.SİG.HARİÇ 60 GÜN FİİLİ;31 HARP MALÜL.3713 VE 2330;"
        "32 TSKT 90 GÜN FİİLİ HİZ.SÜR;33 İŞSİZ.SİG.HAR.90 GÜN F.H.;34 HARP MAL.3713/2330 90 GUN;35 T.S.K.T ÇALIŞIP 180 GÜN F;"
        "36 İŞ.SİG.HAR.180 GUN F.H.S.;37 HARP MAL 3713/2330 G.V.MA;39 BİR.KRAL.İKA.ED.İSVİCRE U;41 KAMU İDR.İŞ AKDİ ASKIDA;"
        "42 ÇIRAK/ÖĞR.BAKM.YÜKM.DEĞİL;43 STAJYER BAKM.YÜKM.DEĞİL;44 İŞKUR KURS.BAK.YÜKM.DEĞİL;46 İŞKUR KURSİYERLERİ;"
        "47 YARIM ÇALIŞMA ÖDENEĞİ;90 İTİBARİ HİZMET S.TABİ ÇAL;91 60 GÜN FHS Z.TABİ İHS TAB;92 90 GÜN FHS Z.TABİ İHS TAB;"
        "99 FARK İŞCİLİK",
        QStringLiteral("-"));
}

Choices lawChoices()
{
    // A blank as separator makes the display text the same as the entry written here. Code 25510
    // stands in two entries with different descriptions, so a search by code alone finds the first
    // of them and cannot tell the two apart.
    return split(
        "00000 Sigortalı herhangi bir kanuna tabi değilse;05510 SGK Kanunu;15510 SGDP Geçici 95.Madde;06111 Sayılı Kanunu;"
        "04857 Sigortalı sakatlık, E.hükümlü-terör indirimi kanununa tabi ise;05084 Hazine İndirimi %100;"
        "85084 Hazine İndirimi %80;85615 Sayılı Kanun;25510 Sayılı Kanun;25510 EK M-2;04447 Sayılı Kanun;"
        "54857 Sayılı Kanun;14857 %100 Engelli Teşviği;46486 İlave 6 Puanlık İndirim;56486 İlave 6 Puanlık İndirim;"
        "66486 İlave 6 Puanlık İndirim;05746 Ar-Ge Teşviki;04691 Teknoloji Geliştirme Bölgeleri Kanunu;00687 Sayılı KHK;"
        "01687 Sayılı Kanun;06486 Yurtdışına Götürülenler;06645 İşbaşı Eğitim;15746 Sayılı Arge Kanunu;"
        "15921 İşsizlik Ödeneği Alanlar;16322 Sayılı Kanun;26322 Sayılı Kanun;17103 Yeni Nesil İmalat/Bilişim;"
        "27103 Yeni Nesil Diğer;37103 Bir Senden Bir Benden;25225 Kültür Yatırımları Teşvik;"
        "55225 Kültür Yatırımları Teşvik;07166 Sayılı Kanun Teşviki;07252 KÇÖ/NÜD yararlananlar;"
        "17256 İstihdama Dönüş Desteği;27256 İlave İstihdam Desteği;03294 Sayılı Kanun",
        QStringLiteral(" "));
}

QStringList schoolTypes()
{
    // Ordered by rising school level, with the entry for someone not in school last. There is no
    // code beside the text, so the text itself is all that identifies an entry.
    return {QStringLiteral("Okulöncesi"), QStringLiteral("Anasınıfı"), QStringLiteral("İlkokul"),
            QStringLiteral("Ortaokul"), QStringLiteral("Lise"), QStringLiteral("Yüksekokul"),
            QStringLiteral("Üniversite"), QStringLiteral("Lisansüstü"), QStringLiteral("Doktora"),
            QStringLiteral("Okumuyor")};
}

QStringList bankNames()
{
    // Written in Turkish alphabetical order, with Ş after S and Ü after U. Nothing sorts the names
    // at run time, so a new one has to be put in its place by hand.
    return {QStringLiteral("Adabank"), QStringLiteral("Akbank"), QStringLiteral("Aktif Yatırım Bankası"),
            QStringLiteral("Albaraka Türk"), QStringLiteral("Alternatifbank"), QStringLiteral("Anadolubank"),
            QStringLiteral("Arap Türk Bankası"), QStringLiteral("Burgan Bank"), QStringLiteral("Citibank"),
            QStringLiteral("Denizbank"), QStringLiteral("Emlak Katılım"), QStringLiteral("Fibabanka"),
            QStringLiteral("HSBC"), QStringLiteral("ICBC Turkey Bank"), QStringLiteral("ING Bank"),
            QStringLiteral("Kuveyt Türk"), QStringLiteral("Odeabank"), QStringLiteral("QNB Finansbank"),
            QStringLiteral("Şekerbank"), QStringLiteral("T.C. Ziraat Bankası"), QStringLiteral("Turkish Bank"),
            QStringLiteral("Türk Ekonomi Bankası"), QStringLiteral("Türkiye Finans"),
            QStringLiteral("Türkiye Garanti Bankası"), QStringLiteral("Türkiye Halk Bankası"),
            QStringLiteral("Türkiye İş Bankası"), QStringLiteral("Türkiye Vakıflar Bankası"),
            QStringLiteral("Vakıf Katılım"), QStringLiteral("Yapı ve Kredi Bankası"), QStringLiteral("Ziraat Katılım")};
}

} // namespace velmora
