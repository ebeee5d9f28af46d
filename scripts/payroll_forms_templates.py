#!/usr/bin/env python3
"""Writes the payroll window's official forms and withholding reports
(reports/templates/TBordroFor/: frReport15, frReport16, frReport7, ReportEk9, frReport19, frReport8,
frReport12, frReport5). Memo names are the ones the prints fill; run after changing a layout here.
"""
import json
import os

OUT = os.path.join(os.path.dirname(__file__), '..', 'reports', 'templates', 'TBordroFor')
C = 'girisF.ffTable1'
MON = 'frmMain.bordroayTable'
MONEY = '#,##0.00'
GREY = '#E6E6E6'


def f(ds, field):
    return '[%s."%s"]' % (ds, field)


class Form:
    """Objects of one band with generated names for the plain captions."""
    counter = 0

    def __init__(self):
        self.objs = []

    def add(self, name, rect, text='', **kw):
        if name is None:
            Form.counter += 1
            name = 'L%d' % Form.counter
        o = {'name': name, 'rect': rect, 'text': text}
        o.update(kw)
        self.objs.append(o)
        return o

    def cap(self, rect, text, **kw):
        kw.setdefault('wrap', True)
        return self.add(None, rect, text, **kw)

    def box(self, rect, text='', name=None, **kw):
        kw.setdefault('frame', 'all')
        kw.setdefault('wrap', True)
        return self.add(name, rect, text, **kw)

    def line(self, x1, y1, x2, y2):
        Form.counter += 1
        self.objs.append({'type': 'line', 'name': 'Line%d' % Form.counter, 'from': [x1, y1], 'to': [x2, y2]})


def band(kind, name, height, form, **kw):
    b = {'type': kind, 'name': name, 'height': height, 'objects': form.objs}
    b.update(kw)
    return b


def doc(name, title, orientation, bands, lst=None, font=7):
    d = {'title': title, 'page': {'size': 'A4', 'orientation': orientation, 'margins': [10, 10, 10, 10]},
         'font': {'family': 'DejaVu Sans', 'size': font}, 'bands': bands}
    if lst:
        d['list'] = lst
    d['_name'] = name
    return d


def col(caption, text, width, fmt=None, align='left', **kw):
    c = {'caption': caption, 'text': text, 'width': width, 'align': align}
    if fmt:
        c['format'] = fmt
    c.update(kw)
    return c


REGISTRY = ['Memo98', 'Memo100', 'Memo120', 'Memo121', 'Memo123', 'Memo125', 'Memo127', 'Memo129', 'Memo131']
REG_FIELDS = ['sskM', 'sskISKOLU', 'sskUNITEY', 'sskUNITEE', 'sskISYERISIRA', 'sskILKODU', 'sskILCE', 'sskKONTROL', 'sskARACI']


def registry_cells(fm, x, y, captions, widths, h=5):
    """The nine-part SGK registry number: caption cells over value memos Memo98..Memo131."""
    for i, (cap, w) in enumerate(zip(captions, widths)):
        fm.box([x, y, w, h], cap, align='center', font={'size': 5.5}, fill=GREY)
        fm.box([x, y + h, w, h], f(C, REG_FIELDS[i]), name=REGISTRY[i], align='center', font={'bold': True})
        x += w
    return x


# ---------------------------------------------------------------- Ek-1, Ek-2

def ek_list(name, hires):
    D = 'ffQuery7'
    t = Form()
    title = 'EK-1 İŞÇİ BİLDİRİM LİSTESİ' if hires else 'EK-2 İŞÇİ BİLDİRİM LİSTESİ'
    sub = '(Yeni işe alınan işçilerin bildirimi için)' if hires else \
        '(Hizmet akti sona eren işçilerin bildirimi için kullanılacak.)'
    t.cap([0, 0, 277, 6], title, align='center', font={'size': 12, 'bold': True})
    t.cap([0, 6, 277, 5], sub, align='center')
    t.cap([0, 13, 20, 5], 'İŞYERİNİN', font={'bold': True})
    t.cap([0, 18, 20, 5], 'UNVANI :')
    t.add('FirmaAdiMemo', [20, 18, 120, 5], f(C, 'firmaadi'), font={'bold': True})
    t.cap([0, 23, 20, 5], 'ADRESİ :')
    t.add('AdresMemo', [20, 23, 120, 10], '%s\r%s - %s' % (f(C, 'adres'), f(C, 'ilce'), f(C, 'il')), wrap=True)
    t.box([145, 13, 60, 5], 'İŞYERİNİN:', font={'bold': True})
    t.box([145, 18, 60, 5], 'İŞKOLU (1)   BÖLGE MÜDÜRLÜĞÜ VE DOSYA NUMARASI (2)', font={'size': 5.5})
    x = 145
    for cap, field, w in (('S', 'sskM', 8), ('MESLEK', 'sskISKOLU', 14), ('DOSYA NO', 'calbakno', 26), ('İL', 'sskILKODU', 12)):
        t.box([x, 23, w, 4], cap, align='center', font={'size': 5.5}, fill=GREY)
        t.box([x, 27, w, 5], f(C, field), align='center')
        x += w
    t.box([210, 13, 67, 5], 'SOSYAL SİGORTALAR KURUMU', font={'bold': True})
    t.box([210, 18, 67, 5], 'İŞYERİ SİCİL NO (3)', font={'size': 5.5})
    x = 210
    for cap, field, w in (('S', 'sskM', 7), ('MESLEK', 'sskISKOLU', 12), ('ŞB', 'sskUNITEY', 8), ('DOSYA', 'sskISYERISIRA', 18),
                          ('İL', 'sskILKODU', 10), ('İLÇE', 'sskILCE', 12)):
        t.box([x, 23, w, 4], cap, align='center', font={'size': 5.5}, fill=GREY)
        t.box([x, 27, w, 5], f(C, field), align='center')
        x += w
    t.cap([0, 35, 277, 5], 'İşyerinde Yapılan Asıl İş :.......................................................')
    h = Form()
    h.box([0, 0, 277, 5], 'İŞÇİNİN' if hires else 'İ Ş Ç İ N İ N', align='center', font={'bold': True}, fill=GREY)
    name_col = col('ADI SOYADI (4)', '%s %s TC:%s' % (f(D, 'adi'), f(D, 'soyadi'), f(D, 'tckimlik')), 75)
    cols = [name_col, col('BABA (5)', f(D, 'baba_adi'), 30), col('DOĞUM TARİHİ (6)', f(D, 'dogum_tarihi'), 26, 'dd.mm.yyyy', 'center')]
    if hires:
        cols += [col('CİNSİYETİ E/K (8)', f(D, 'cinsiyeti'), 22, align='center'),
                 col('GÖREV KODU (8)', '', 22, align='center'),
                 col('İŞE GİRİŞ TARİHİ (9)', f(D, 'giris_tarihi'), 30, 'dd.mm.yyyy', 'center'),
                 col('SOS.GÜV. KODU (10)', '1', 22, align='center'),
                 col('SİCİL NO (11)', f(D, 'sskno'), 50, align='center')]
    else:
        cols += [col('İŞTEN ÇIKIŞ TARİHİ (7)', f(D, 'cikis_tarihi'), 34, 'dd.mm.yyyy', 'center'),
                 col('İŞTEN ÇIKIŞ NEDENİ (8)', f(D, 'cikisnedenikodu'), 34, align='center'),
                 col('SOS.GÜV. KODU (9)', '1', 26, align='center'),
                 col('SİCİL NO (11)', f(D, 'sskno'), 52, align='center')]
    fo = Form()
    y = 1
    if hires:
        fo.cap([0, y, 135, 14], '(8) GÖREV KODU\rİŞVEREN VEKİLİ 1\rDİĞER İDARİ GÖREVLİLER 2\rGÜVENLİK GÖREVLİLERİ 3\rDİĞERLERİ 4',
               font={'size': 6})
    fo.cap([0 if not hires else 60, y, 75, 14],
           '(%s) SOSYAL GÜVENLİK KURUMU\rSSK 1\rEMEKLİ SANDIĞI 2\rBANKA VE DİĞERLERİ 3\rBAĞ-KUR 4' % ('10' if hires else '9'),
           font={'size': 6})
    fo.box([150, y, 127, 5], 'İŞVEREN VEYA VEKİLİNİN', align='center', font={'bold': True})
    fo.box([150, y + 5, 50, 4], 'ADI VE SOYADI', align='center', font={'size': 6})
    fo.box([200, y + 5, 37, 4], 'TARİH', align='center', font={'size': 6})
    fo.box([237, y + 5, 40, 4], 'İMZA', align='center', font={'size': 6})
    fo.box([150, y + 9, 50, 8], f(C, 'sorumlu1'), align='center')
    fo.box([200, y + 9, 37, 8], '', name='Memo32', align='center')
    fo.box([237, y + 9, 40, 8], '')
    fo.cap([0, y + 19, 277, 5], 'DİKKAT : FORMUN TAMAMEN DOLDURULMASI, ÖZELLİKLE 2,4,5,6,7,9,10,11 ALANLARIN DOLDURULMASI GEREKMEKTEDİR.',
           font={'bold': True, 'size': 6.5})
    return doc(name, 'Tenbul Rapor Önizleme', 'landscape',
               [band('reportTitle', 'ReportTitle1', 41, t), band('pageHeader', 'PageHeader1', 5, h),
                band('pageFooter', 'PageFooter1', 26, fo)],
               {'dataset': D, 'headerHeight': 9, 'rowHeight': 6, 'headerFill': GREY, 'columns': cols})


# ---------------------------------------------------------------- Ek-3, Ek-9

def premium_doc(name, ek9):
    D = 'rapor1Query'
    T = 'ffQuery5'
    t = Form()
    if ek9:
        t.cap([0, 0, 200, 14], 'T.C.\rSosyal Güvenlik Kurumu\rAylık Prim ve Hizmet Belgesi\r(4/a sigortalıları için)',
              align='center', font={'size': 9, 'bold': True})
        t.cap([205, 0, 72, 6], 'BELGENİN                     Ek-9', font={'bold': True, 'size': 9})
    else:
        t.cap([0, 0, 200, 6], 'SOSYAL SİGORTALAR KURUMU', align='center', font={'size': 10, 'bold': True})
        t.cap([0, 6, 200, 6], 'AYLIK PRİM VE HİZMET  BELGESİ', align='center', font={'size': 10, 'bold': True})
        t.cap([250, 0, 27, 6], 'EK 3', align='right', font={'size': 11, 'bold': True})
    t.cap([0, 15, 40, 5], 'İŞYERİ SİCİL NO', font={'bold': True})
    caps = ['M', 'İŞ KOLU KODU', 'ÜNİTE KODU YENİ', 'ÜNİTE KODU ESKİ', 'İŞYERİ SIRA NUMARASI', 'İL KODU', 'İLÇE KODU',
            'KONTROL NUMARASI', 'ALT İŞV.' if ek9 else 'ARACI KODU']
    registry_cells(t, 0, 20, caps, [8, 16, 14, 14, 30, 12, 12, 18, 16], h=6)
    x = 205
    t.box([x, 8, 72, 5], 'Ait Olduğu   Yıl: %s   Ay: %s' % (f(MON, 'byili'), f(MON, 'bayi')))
    t.box([x, 13, 72, 5], 'Mahiyeti  Asıl :     Ek :      İptal : ')
    t.box([x, 18, 36, 5], 'Belge Türü')
    t.box([x + 36, 18, 36, 5], 'Düzenlenmesine Esas Kanun No', font={'size': 5.5})
    t.box([x, 23, 50, 6], 'Toplam Sayfa Sayısı (Bu sayfa dahil)', font={'size': 5.5})
    t.box([x + 50, 23, 22, 6], '[TOTALPAGES]', align='center')
    t.box([x, 29, 50, 4], 'Sayfa No', font={'size': 5.5})
    t.box([x + 50, 29, 22, 4], '1', align='center')
    t.cap([0, 34, 40, 5], 'İŞVERENİN', font={'bold': True})
    t.box([0, 39, 45, 5], 'Adı ve Soyadı  / Ünvanı')
    t.box([45, 39, 115, 5], f(C, 'firmaadi'), font={'bold': True})
    t.box([0, 44, 45, 9], 'Adresi')
    t.box([45, 44, 115, 9], '%s\r%s / %s' % (f(C, 'adres'), f(C, 'ilce'), f(C, 'il')), name='Memo9')
    t.box([0, 53, 45, 5], 'Telefon/ e-posta' if ek9 else 'Telefonu  / e-posta')
    t.box([45, 53, 115, 5], '%s / %s' % (f(C, 'tel1'), f(C, 'mail')))
    t.box([0, 58, 45, 5], 'T.C. Kimlik- Vergi Kimlik No' if ek9 else 'T.C. Kimlik No  -  Vergi  Sicil / Kimlik No', font={'size': 5.5})
    t.box([45, 58, 115, 5], '%s - %s' % (f(C, 'TCKimlik_no'), f(C, 'vergino')))
    t.box([165, 34, 112, 14], ('ALT İŞVERENİN' if ek9 else 'ARACININ') + '\rSemt:            Şehir :            İlçe:            P.Kodu:',
          font={'size': 6})
    t.box([165, 49, 112, 14], 'SİGORTALIYI DEVİR ALANIN\rSemt:            Şehir :            İlçe:            P.Kodu:', font={'size': 6})
    y = 65
    t.cap([0, y, 277, 5], 'I-TÜM   SAYFALARA   AİT   TOPLAM   BİLGİLER', align='center', font={'bold': True})
    y += 5
    t.box([0, y, 110, 5], 'TOPLAM SİGORTALI BİLGİLERİ', align='center', font={'bold': True}, fill=GREY)
    info = [('Sigortalı Sayısı', f(T, 'sayitop'), None), ('Prim Ödeme Gün Sayısı', f(T, 'sskgunto'), None),
            ('Ay İçinde İşe Girenler', '', 'Memo106'), ('Ay İçinde İşten Ayrılanlar', f(T, 'isciktop'), None)]
    if not ek9:
        info += [('Ücretsiz İzin Kullananların Sayısı', f(T, 'ucretsizsayi'), None),
                 ('Ücretsiz İzin Gün Sayısı', f(T, 'ucretsizguntop'), None),
                 ('Ücretli İzin Kullananların Sayısı', f(T, 'uciziniscisay'), None),
                 ('Ücretli İzin Gün Sayısı', f(T, 'ucizinguntop'), None),
                 ('İzin Ücreti', f(T, 'ucizinucrettop'), 'money')]
    for i, (cap, text, nm) in enumerate(info):
        yy = y + 5 + i * 4.5
        t.box([0, yy, 75, 4.5], cap, font={'size': 6})
        if nm == 'money':
            t.box([75, yy, 35, 4.5], text, align='right', format=MONEY)
        else:
            t.box([75, yy, 35, 4.5], text, name=nm if nm else None, align='right', format='#,##0')
    x = 115
    t.box([x, y, 162, 5], 'TOPLAM TAHAKKUK BİLGİLERİ', align='center', font={'bold': True}, fill=GREY)
    for cap, w in (('No', 8), ('SİGORTA KOLLARI', 64), ('PRİME ESAS KAZANÇ TUTARI', 34), ('PRİM ORANI %', 22), ('PRİM TUTARI', 34)):
        t.box([x, y + 5, w, 6], cap, align='center', font={'size': 6, 'bold': True}, fill=GREY)
        x += w
    if ek9:
        rows = [('1', 'Kısa Vadeli Sigorta Kolları Primi', ('Memo66', 'Memo67', 'Memo68')),
                ('2', 'Malüllük, Yaşlılık ve Ölüm Sigortası Primi', ('Memo71', 'Memo72', 'Memo73')),
                ('3', 'Genel Sağlık Sigortası Primi', ('Memo76', 'Memo77', 'Memo78')),
                ('4', 'Sosyal Güvenlik Destek Primi ', ('Memo81', 'Memo82', 'Memo83')),
                ('5', 'İşsizlik Sigortası Primi', ('Memo39', 'Memo40', 'Memo41')),
                ('', 'GENEL TOPLAM', ('Memo113', 'Memo114', 'Memo115'))]
    else:
        rows = [('1', 'İş kazaları ve Meslek Hastalıkları Sigortası', ('Memo66', 'Memo67', 'Memo68')),
                ('2', 'Analık Sigortası', ('Memo71', 'Memo72', 'Memo73')),
                ('3', 'Hastalık Sigortası', ('Memo76', 'Memo77', 'Memo78')),
                ('4', 'Malüllük, Yaşlılık ve Ölüm Sigortası', ('Memo81', 'Memo82', 'Memo83')),
                ('5', 'Sosyal Güvenlik Destek Primi', ('Memo39', 'Memo40', 'Memo41')),
                ('', 'İşsizlik Sigortası Primi', ('Memo86', 'Memo87', 'Memo88')),
                ('', 'GENEL TOPLAM', ('Memo113', 'Memo114', 'Memo115'))]
    for i, (no, cap, names) in enumerate(rows):
        yy = y + 11 + i * 5
        bold = {'bold': cap == 'GENEL TOPLAM'}
        t.box([115, yy, 8, 5], no, align='center')
        t.box([123, yy, 64, 5], cap, font=bold)
        t.box([187, yy, 34, 5], '', name=names[0], align='right', font=bold)
        t.box([221, yy, 22, 5], '', name=names[1], align='right', font=bold)
        t.box([243, yy, 34, 5], '', name=names[2], align='right', font=bold)
    title_h = y + 11 + len(rows) * 5 + 3
    title_h = max(title_h, y + 5 + len(info) * 4.5 + 3)
    h = Form()
    h.cap([0, 0, 200, 5], 'II-AY   İÇİNDE   ÇALIŞTIRILAN   SİGORTALILAR', font={'bold': True})
    h.cap([230, 0, 47, 5], 'Sayfa No [PAGE#]', align='right')
    if ek9:
        cols = [col('Sıra\nNo', '[LINE#]', 10, align='center'),
                col('Sosyal Güvenlik Sicil\nNumarası', f(D, 'tc_kimlik_no'), 28, align='center'),
                col('Adı', f(D, 'personel_adi'), 30), col('Soyadı', f(D, 'personel_soyadi'), 30),
                col('İlk Soyadı', f(D, 'personel_kiz_soyad'), 24),
                col('Gün\nSayısı', f(D, 'ssk_gun'), 12, align='center'),
                col('Prime Esas Kazanç\nHak Edilen Ücret', f(D, 'ssk_matrahi'), 28, MONEY, 'right'),
                col('Prim, İkramiye ve\nBu Nitelikteki İstihkak', '', 26),
                col('İşe Giriş\nGün', f(D, 'giris_tarihiR'), 12, 'dd', 'center'),
                col('İşe Giriş\nAy', f(D, 'giris_tarihiR'), 12, 'mm', 'center'),
                col('İşten Çıkış\nGün', f(D, 'cikis_tarihi'), 12, 'dd', 'center'),
                col('İşten Çıkış\nAy', f(D, 'cikis_tarihi'), 12, 'mm', 'center'),
                col('Eksik Gün\nSayısı', f(D, 'ucretsizizin'), 13, align='center'),
                col('Eksik Gün\nNedeni', f(D, 'eksikgunnedeni'), 13, align='center'),
                col('İşten Çıkış\nNedeni', f(D, 'istencikisnedeni'), 15, align='center')]
    else:
        cols = [col('Sıra\nNo', '[LINE#]', 10, align='center'), col('Değişiklik', '', 14),
                col('Sigorta Sicil Numarası', f(D, 'ssk_sicil_no'), 28, align='center'),
                col('T.C. Kimlik No', f(D, 'tc_kimlik_no'), 24, align='center'),
                col('Adı', f(D, 'personel_adi'), 26), col('Soyadı', f(D, 'personel_soyadi'), 26),
                col('İlk Soyadı', f(D, 'personel_kiz_soyad'), 20),
                col('Gün\nSayısı', f(D, 'ssk_gun'), 11, align='center'),
                col('Prime Esas\nKazanç', f(D, 'ssk_matrahi'), 24, MONEY, 'right'),
                col('Ücretli İzin\nGün Sayısı', f(D, 'yillik_izinli_gun'), 15, align='center'),
                col('İzin\nÜcreti', f(D, 'ucretliizin'), 18, MONEY, 'right'),
                col('Ay İçinde\nİşe Giriş Tarihi', f(D, 'giris_tarihiR'), 17, 'dd - mm', 'center'),
                col('Ay İçinde\nİşten Çıkış Tarihi', f(D, 'cikis_tarihi'), 17, 'dd - mm', 'center'),
                col('Eksik Gün\nNedeni', f(D, 'eksikgunnedeni'), 13, align='center'),
                col('İşten Çıkış\nNedeni', f(D, 'istencikisnedeni'), 14, align='center')]
    fo = Form()
    fo.cap([0, 1, 277, 5], '[TOTALPAGES] sayfadan ibaret bu belgede yazılı bilgilerin işyeri defter ve kayıtlarına uygun olduğunu beyan ve kabul ederiz.')
    if ek9:
        fo.box([0, 7, 130, 14], 'İŞVERENİN-ALT İŞVERENİN\rADI-SOYADI\rMÜHÜR veya KAŞESİ', align='center', font={'size': 6})
        fo.box([135, 7, 142, 14], 'Serbest Muhasebeci Mali Müşavir\rAdı Soyadı:\rOda Kayıt No:\rKaşe-İmza:', font={'size': 6})
    else:
        fo.box([0, 7, 90, 14], 'İŞVERENİN-ARACININ\rSİGORTALIYI DEVİR ALANIN\rADI-SOYADI\rMÜHÜR veya KAŞESİ', align='center',
               font={'size': 6})
        fo.box([92, 7, 90, 14], 'SERBEST MUHASEBECİ\rMALİ MÜŞAVİR\rADI-SOYADI\rMÜHÜR veya KAŞESİ', align='center', font={'size': 6})
        fo.box([184, 7, 46, 14], 'ÜNİTEYE\rVERİLDİĞİ TARİH', align='center', font={'size': 6})
        fo.box([232, 7, 45, 14], 'RESEN\rDÜZENLENMİŞTİR\r(Kurum Tarafından\rDoldurulacaktır.)', align='center', font={'size': 6})
    return doc(name, 'Tenbul Rapor Önizleme', 'landscape',
               [band('reportTitle', 'ReportTitle1', title_h, t), band('pageHeader', 'PageHeader1', 5, h),
                band('pageFooter', 'PageFooter1', 22, fo)],
               {'dataset': D, 'headerHeight': 9, 'rowHeight': 5, 'headerFill': GREY, 'font': {'size': 6.5},
                'headerFont': {'size': 5.5}, 'columns': cols})


# ---------------------------------------------------------------- Ek-10

EK10_ROWS = [('Memo12', 'Memo13', 'Memo14', 'Memo15', 'Memo21')] + \
    [tuple('Memo%d' % (a + k) for k in range(5)) for a in (40, 47, 54, 61, 68, 75)] + \
    [('Memo82', 'Memo83', 'Memo85', 'Memo86', 'Memo87')] + \
    [tuple('Memo%d' % (a + k) for k in range(5)) for a in (90, 103, 110)] + \
    [('Memo117', 'Memo118', 'Memo132', 'Memo133', 'Memo134')] + \
    [tuple('Memo%d' % (a + k) for k in range(5)) for a in (137, 144)] + \
    [('Memo152', 'Memo153', 'Memo154', 'Memo166', 'Memo167')]

EK10_COLS = [('Sıra No', 12), ('Sosyal Güv. No\r(T.C.Kimlik No)', 30), ('Adı-Soyadı', 56), ('Prime Esas\rKazancı', 26),
             ('Eksik\rBildirilen\rGün Sayısı', 20), ('Eksik\rBildirilme\rNedeni', 20), ('Değerlendirme', 26)]


def ek10_head(fm):
    fm.cap([0, 0, 150, 14], 'T.C.\rSOSYAL GÜVENLİK KURUMU\rSİGORTALILARIN EKSİK GÜN BİLDİRİM FORMU', align='center',
           font={'size': 9, 'bold': True})
    fm.cap([160, 0, 30, 6], 'EK 10', align='right', font={'size': 11, 'bold': True})
    fm.box([0, 16, 40, 5], 'BELGENİN', font={'bold': True})
    fm.box([40, 16, 30, 5], 'Ait Olduğu')
    fm.box([70, 16, 12, 5], 'Yıl')
    fm.box([82, 16, 20, 5], '', name='Memo163', align='center', font={'bold': True})
    fm.box([102, 16, 12, 5], 'Ay')
    fm.box([114, 16, 30, 5], '', name='Memo164', align='center', font={'bold': True})
    fm.box([144, 16, 24, 5], 'Sayfa No')
    fm.box([168, 16, 22, 5], '[PAGE#]', align='center')
    fm.box([0, 21, 80, 11], 'İŞVEREN NUMARASI\r(Gerçek Kişi İçin T.C.Kimlik No/Tüzel\rKişiler İçin Vergi Kimlik No)', font={'size': 5.5})
    fm.box([80, 21, 110, 11], f(C, 'vergino'), font={'bold': True})
    fm.box([0, 32, 190, 5], 'İŞYERİ SİCİL NUMARASI', font={'bold': True}, fill=GREY)
    registry_cells(fm, 0, 37, ['M', 'İşkolu Kodu', 'Ünite Kodu Yeni', 'Ünite Kodu Eski', 'İşyeri Sıra Numarası', 'İl Kodu',
                               'İlçe Kodu', 'Kontrol No', 'Alt İşy. Kodu'], [10, 20, 20, 20, 40, 18, 18, 22, 22])
    fm.box([0, 48, 80, 9], 'İşverenin, Alt İşverenin veya geçici iş ilişkisi\rkurulan işyerinin Adı Soyadı / Ünvanı',
           font={'size': 5.5})
    fm.box([80, 48, 110, 9], f(C, 'firmaadi'), font={'bold': True})
    fm.box([0, 57, 80, 10], 'İşyerinin Adresi\rBağımlı Türü:\rBağımsız Türü:', font={'size': 5.5})
    fm.box([80, 57, 110, 10], '%s\r%s / %s' % (f(C, 'adres'), f(C, 'ilce'), f(C, 'il')), name='Memo158')
    return 69


def ek10_table_head(fm, y):
    fm.box([12, y, 86, 5], 'SİGORTALININ', align='center', font={'bold': True}, fill=GREY)
    x = 0
    for cap, w in EK10_COLS:
        fm.box([x, y + 5, w, 12], cap, align='center', font={'size': 6, 'bold': True}, fill=GREY)
        x += w
    return y + 17


def ek10_footer(fm, y, date_name):
    fm.box([0, y, 190, 5], 'BEYAN VE TAAHHÜTLER', align='center', font={'bold': True}, fill=GREY)
    fm.cap([0, y + 6, 190, 5], '[TOTALPAGES] sayfadan ibaret bu belgede yazılı bilgilerin işyeri defter ve kayıtlarına uygun olduğunu beyan ve kabul ederiz.', font={'size': 6})
    fm.add(date_name, [150, y + 11, 40, 5], '', align='right')
    fm.box([0, y + 16, 94, 16], 'İŞVERENİN-ARACININ\rSİGORTALIYI DEVİR ALANIN\rADI-SOYADI\rMÜHÜR veya KAŞESİ', align='center', font={'size': 6})
    fm.box([96, y + 16, 94, 16], 'SERBEST MUHASEBECİ\rMALİ MÜŞAVİR\rADI-SOYADI\rMÜHÜR veya KAŞESİ', align='center', font={'size': 6})
    fm.box([0, y + 33, 190, 5], 'BELGENİN ÜNİTE KAYIT İŞLEMLERİ', align='center', font={'bold': True}, fill=GREY)
    fm.box([0, y + 38, 94, 14], 'Belgenin\rAlındığı\rTarih    : .... / .... /.......\rSayı     : ', font={'size': 6})
    fm.box([96, y + 38, 94, 14], 'Teslim Alanın\rAdı ve Soyadı   :\rGörevi   :\rİmzası   : ', font={'size': 6})
    return y + 53


def frReport19():
    fm = Form()
    y = ek10_table_head(fm, ek10_head(fm))
    for i, names in enumerate(EK10_ROWS):
        yy = y + i * 7
        fm.box([0, yy, 12, 7], '%d.' % (i + 1), align='center', valign='center')
        x = 12
        for (cap, w), nm in zip(EK10_COLS[1:6], names):
            align = 'right' if cap.startswith('Prime') else ('center' if w <= 30 else 'left')
            fm.box([x, yy, w, 7], '', name=nm, align=align, valign='center')
            x += w
        fm.box([x, yy, EK10_COLS[6][1], 7], '')
    yy = y + 15 * 7
    fm.box([0, yy, 98, 6], 'Sayfa Toplamı', align='right', font={'bold': True})
    fm.box([98, yy, 26, 6], '', name='Memo170', align='right', font={'bold': True})
    fm.box([124, yy, 20, 6], '', name='Memo171', align='center', font={'bold': True})
    end = ek10_footer(fm, yy + 8, 'Memo37')
    return doc('frReport19', 'Tenbul Rapor Önizleme', 'portrait', [band('reportTitle', 'ReportTitle1', end, fm)], font=6.5)


def frReport8():
    D = 'rapor1Query'
    h = Form()
    top = ek10_head(h)
    fo = Form()
    ek10_footer(fo, 1, 'Memo37')
    cols = [col(EK10_COLS[0][0], '[LINE#]', 12, align='center'),
            col('Sosyal Güv. No\n(T.C.Kimlik No)', f(D, 'tc_kimlik_no'), 30, align='center'),
            col('Adı-Soyadı', '%s %s' % (f(D, 'personel_adi'), f(D, 'personel_soyadi')), 56),
            col('Prime Esas\nKazancı', f(D, 'yevmiye'), 26, MONEY, 'right'),
            col('Eksik\nBildirilen\nGün Sayısı', f(D, 'ucretsizizin'), 20, align='center'),
            col('Eksik\nBildirilme\nNedeni', f(D, 'eksikgunnedeni'), 20, align='center'),
            col('Değerlendirme', '', 26)]
    return doc('frReport8', 'Tenbul Rapor Önizleme', 'portrait',
               [band('pageHeader', 'PageHeader1', top, h), band('pageFooter', 'PageFooter1', 54, fo)],
               {'dataset': D, 'headerHeight': 12, 'rowHeight': 6, 'headerFill': GREY, 'headerFont': {'size': 6}, 'columns': cols},
               font=6.5)


# ---------------------------------------------------------------- withholding reports

def employer_block(fm, labels):
    lt, lc, la, lac = labels
    fm.objs.append({'type': 'picture', 'name': 'Picture1', 'rect': [0, 0, 28, 14], 'keepAspect': True, 'visible': False})
    fm.add(lt, [0, 0, 26, 4.5], 'İşveren Ünvanı')
    fm.add(lc, [26, 0, 3, 4.5], ':')
    fm.add('FirmaAdiMemo', [30, 0, 120, 4.5], f(C, 'firmaadi'), font={'bold': True})
    fm.add(la, [0, 5, 26, 4.5], 'İşveren Adresi')
    fm.add(lac, [26, 5, 3, 4.5], ':')
    fm.add('AdresMemo', [30, 5, 120, 9], '%s\r%s / %s' % (f(C, 'adres'), f(C, 'ilce'), f(C, 'il')), wrap=True)
    fm.add('SgkMemo', [0, 15, 150, 9], 'SGK NO:\rVergi No:%s\rMersis No:%s' % (f(C, 'vergino'), f(C, 'mail')), wrap=True)


AMOUNT_W = [22, 23, 23, 24, 22]  # gross wage, gross earned, tax base, income tax, stamp tax


def amount_row(fm, y, no, caption, counts, amounts, bold=False, count_w=16):
    """counts: list of (memo name or None, text); amounts: list of (name or None, text)."""
    font = {'bold': bold}
    fm.box([0, y, 8, 5], no, align='center', font=font)
    fm.box([8, y, 40, 5], caption, font=font)
    x = 48
    for nm, text in counts:
        fm.box([x, y, count_w, 5], text, name=nm, align='right', font=font, format='#,##0')
        x += count_w
    for (nm, text), w in zip(amounts, AMOUNT_W):
        fm.box([x, y, w, 5], text, name=nm, align='right', font=font, format=MONEY)
        x += w


def amount_head(fm, y, count_caps, count_w=16):
    fm.box([0, y, 8, 9], 'SN', align='center', font={'bold': True}, fill=GREY)
    fm.box([8, y, 40, 9], 'ÖDEMELERİN\rTÜR KODU', align='center', font={'bold': True}, fill=GREY)
    x = 48
    if len(count_caps) > 1:
        fm.box([x, y, count_w * len(count_caps), 4.5], 'İŞÇİ SAYISI', align='center', font={'bold': True}, fill=GREY)
        for nm, cap in count_caps:
            fm.box([x, y + 4.5, count_w, 4.5], cap, name=nm, align='center', font={'bold': True, 'size': 6}, fill=GREY)
            x += count_w
    else:
        fm.box([x, y, count_w, 9], 'İŞÇİ SAYISI', align='center', font={'bold': True, 'size': 6}, fill=GREY)
        x += count_w
    for cap, w in zip(('BRÜT ÜC.', 'BRÜT HAK.', 'GV MATRAHI', 'GELİR VERGİSİ', 'DAMGA VERGİSİ'), AMOUNT_W):
        fm.box([x, y, w, 9], cap, align='center', font={'bold': True, 'size': 6}, fill=GREY)
        x += w
    return y + 9


SGK_CAPS = ['ASGARİ ÜCRETLİ KADIN', 'ASGARİ ÜCRETLİ ERKEK', 'ASGARİ ÜCRETLİ ENGELLİ', 'DİĞER ÜCRETLİ KADIN',
            'DİĞER ÜCRETLİ ERKEK', 'DİĞER ÜCRETLİ ENGELLİ', 'GELİR VERGİS MUAF KADIN', 'GELİR VERGİS MUAF ERKEK',
            'GELİR VERGİS MUAF ENGELLİ', 'SGK MUAF KADIN', 'SGK MUAF ERKEK', 'SGK MUAF ENGELLİ']


def sgk_info(fm, y, lines, side=None):
    """lines: list of (row caption, [12 (name, text)])."""
    fm.box([0, y, 190, 5], 'İŞYERİ ÇALIŞAN SGK BİLGİLERİ', align='center', font={'bold': True}, fill=GREY)
    y += 5
    x0 = 14
    w = (190 - x0) / 12.0
    for i, cap in enumerate(SGK_CAPS):
        fm.box([x0 + i * w, y, w, 10], cap, align='center', font={'size': 5, 'bold': True}, fill=GREY)
    y += 10
    if side:
        fm.box([0, y, 6, 5 * len(lines)], side, align='center', font={'size': 5, 'bold': True})
    for r, (cap, cells) in enumerate(lines):
        fm.box([6 if side else 0, y, 8 if side else 14, 5], cap, align='center')
        for i, (nm, text) in enumerate(cells):
            fm.box([x0 + i * w, y, w, 5], text, name=nm, align='center', format='#,##0')
        y += 5
    return y


def preparer(fm, y):
    fm.add('PreparerMemo', [10, y, 80, 4.5], 'HAZIRLAYAN: %s' % f(C, 'veriyolu'), visible=False)
    fm.add('ApproverMemo', [110, y, 80, 4.5], 'ONAYLAYAN: %s' % f(C, 'web'), visible=False)


def frReport5():
    A, B, T = 'rapor4Query', 'rapor3Query', 'rapor2Query'
    fm = Form()
    employer_block(fm, ('Memo52', 'Memo54', 'Memo55', 'Memo56'))
    fm.add('Memo19', [150, 0, 40, 4.5], '[DATE]', align='right')
    fm.add('TimeMemo', [150, 5, 40, 4.5], '[TIME]', align='right')
    fm.add('Memo1', [0, 26, 190, 7], 'AYLIK MUHTASAR RAPORU  %s/%s' % (f(MON, 'bayi'), f(MON, 'byili')), align='center',
           font={'size': 11, 'bold': True})
    y = amount_head(fm, 36, [(None, '')], count_w=16)

    def grp(ds, p):
        return [(None, f(ds, p + 'IToplam'))], [(None, f(ds, p + x)) for x in ('Toplam', 'BrutHakTop', 'GVMatTop', 'GVTop', 'DVTop')]
    c, a = grp(A, 'A')
    amount_row(fm, y, '1', '011  Asgari Ücretli', c, a)
    c, a = grp(B, 'B')
    amount_row(fm, y + 5, '2', '012  Diğer Ücretli', c, a)
    amount_row(fm, y + 10, '3', 'Asgari Ücret Altı', [('Memo38', '')], [('Memo41', ''), ('Memo46', ''), ('Memo47', ''), ('Memo48', ''), ('Memo49', '')])
    amount_row(fm, y + 15, '4', '13 Kıdem Tazminatı', [('Memo82', '')], [('Memo%d' % n, '') for n in range(83, 88)])
    amount_row(fm, y + 20, '5', '15 İhbar Tazminatı', [('Memo90', '')], [('Memo%d' % n, '') for n in range(91, 96)])
    amount_row(fm, y + 25, '6', '302 Ödeme Toplamları', [('Memo98', '')], [('Memo%d' % n, '') for n in range(99, 104)])
    amount_row(fm, y + 30, '', 'TOPLAM', [('Memo40', '')], [('Memo42', ''), ('Memo43', ''), ('Memo44', ''), ('Memo45', ''), ('Memo34', '')],
               bold=True)
    y += 37
    fm.cap([0, y, 70, 5], 'ASGARİ ÇEÇİM İNDİRİMİ TUTARI   :', font={'bold': True})
    fm.add('AgiMemo', [70, y, 30, 5], f(T, 'agigelirvergisito'), align='right', format=MONEY)
    y += 8
    cells = [(None, f(A, 'AIKToplam')), (None, f(A, 'AIEToplam')), (None, f(A, 'AISToplam')),
             (None, f(B, 'BIKToplam')), (None, f(B, 'BIEToplam')), (None, f(B, 'BISToplam'))]
    for kind in ('VM', 'SM'):
        for sx in ('K', 'E', 'S'):
            cells.append((None, '[%s."BI%s%sToplam"+%s."AI%s%sToplam"]' % (B, kind, sx, A, kind, sx)))
    y = sgk_info(fm, y, [('', cells)])
    preparer(fm, y + 4)
    fo = Form()
    fo.cap([110, 1, 80, 4.5], 'Sayfa [Page#] / [TotalPages]', align='right')
    return doc('frReport5', 'Tenbul Rapor Önizleme - Aylık Muhtasar Raporu', 'portrait',
               [band('reportTitle', 'ReportTitle1', y + 10, fm), band('pageFooter', 'PageFooter1', 6, fo)])


def frReport12():
    A, B = 'rapor4Query', 'rapor3Query'
    fm = Form()
    employer_block(fm, ('Memo64', 'Memo66', 'Memo67', 'Memo68'))
    fm.add('Memo19', [150, 0, 40, 4.5], '[DATE]', align='right')
    fm.add('Memo22', [130, 5, 60, 4.5], '', align='right', font={'bold': True})
    fm.add('Memo32', [0, 26, 190, 5], '', align='center', font={'bold': True})
    fm.add('Memo18', [0, 31, 190, 7], 'ÜÇ AYLIK MUHTASAR RAPORU', align='center', font={'size': 11, 'bold': True})
    fm.add('Memo1', [0, 38, 190, 5], '', align='center')
    cw = 9
    y = amount_head(fm, 45, [('Memo50', ''), ('Memo51', ''), ('Memo53', '')], count_w=cw)

    def sums(ds, p):
        return [(None, f(ds, p + x)) for x in ('Toplam', 'BrutHakTop', 'GVMatTop', 'GVTop', 'DVTop')]
    amount_row(fm, y, '1', '011  Asgari Ücretli', [('Memo9', ''), ('Memo54', ''), ('Memo58', '')], sums(A, 'A'), count_w=cw)
    amount_row(fm, y + 5, '2', '012  Diğer Ücretli', [('Memo14', ''), ('Memo56', ''), ('Memo60', '')], sums(B, 'B'), count_w=cw)
    amount_row(fm, y + 10, '3', 'Asgari Ücret Altı', [('Memo38', ''), ('Memo57', ''), ('Memo61', '')],
               [('Memo41', ''), ('Memo46', ''), ('Memo47', ''), ('Memo48', ''), ('Memo49', '')], count_w=cw)
    amount_row(fm, y + 15, '', 'TOPLAM', [('Memo40', ''), ('Memo55', ''), ('Memo59', '')],
               [('Memo42', ''), ('Memo43', ''), ('Memo44', ''), ('Memo45', ''), ('Memo34', '')], bold=True, count_w=cw)
    y += 22
    fm.cap([0, y, 70, 5], 'ASGARİ ÇEÇİM İNDİRİMİ TUTARI   :', font={'bold': True})
    fm.add('AgiMemo', [70, y, 30, 5], f('asgariTopQuery', 'agigelirvergisito'), align='right', format=MONEY)
    y += 8
    lines = []
    for k in (1, 2, 3):
        names = ['MemoAIKT%d' % k, 'MemoAIET%d' % k, 'MemoAIST%d' % k, 'MemoBIKT%d' % k, 'MemoBIET%d' % k, 'MemoBIST%d' % k,
                 'MemoBIVMKT%d' % k, 'MemoBIVMET%d' % k, 'MemoBIVMST%d' % k, 'MemoBISMKT%d' % k, 'MemoBISMET%d' % k, 'MemoBISMST%d' % k]
        lines.append((str(k), [(n, '') for n in names]))
    y = sgk_info(fm, y, lines, side='A\rY\rL\rA\rR')
    preparer(fm, y + 4)
    fo = Form()
    fo.cap([110, 1, 80, 4.5], 'Sayfa [Page#] / [TotalPages]', align='right')
    return doc('frReport12', 'Tenbul Rapor Önizleme - Aylık Muhtasar Raporu', 'portrait',
               [band('reportTitle', 'ReportTitle1', y + 10, fm), band('pageFooter', 'PageFooter1', 6, fo)])


def main():
    docs = [ek_list('frReport15', True), ek_list('frReport16', False), premium_doc('frReport7', False),
            premium_doc('ReportEk9', True), frReport19(), frReport8(), frReport12(), frReport5()]
    for d in docs:
        name = d.pop('_name')
        with open(os.path.join(OUT, name + '.json'), 'w', encoding='utf-8') as fh:
            json.dump(d, fh, ensure_ascii=False, indent=1)
            fh.write('\n')


if __name__ == '__main__':
    main()
