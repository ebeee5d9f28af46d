#!/usr/bin/env python3
"""Writes the payroll window's grouped, detailed, bank, special and cost list templates
(reports/templates/TBordroFor/*.json), with the shared pieces of payroll_templates.py.

Every total line adds up to the lines above it: where a group or total differs from its column's
line value, the total sums the line's own value. Run from the source tree after changing a layout.
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from payroll_templates import (B, C, GREY, M, MONEY, OUT, T, block_cells, col, f, footer, memo, t, tot,  # noqa: E402
                               two)

B2 = 'bordro2Table'
G6 = 'ffQuery6'
G8 = 'ffQuery8'
G5 = 'ffQuery5'
COUNT = '#,###'
DATE = 'dd.mm.yyyy'


def g(ds, field):
    return '[%s."%s"]' % (ds, field)


def daily(ds):
    """Gross earned per day; a row without days prints 0."""
    return '[IIF(%s."calis_gun" > 0, %s."brut_hakedis"/%s."calis_gun", 0)]' % (ds, ds, ds)


def expr(ds, *fields, op='+'):
    return '[' + op.join('%s."%s"' % (ds, x) for x in fields) + ']'


def title_band(heading, address='Memo61', sgk='Memo18', date='Memo57', labels=None, logo=False, width=277,
               month_in_heading=True, name='ReportTitle1', title_memo='Memo1'):
    """Employer block, address, SGK number (None: no SGK memo), date and title memo."""
    objs = []
    if logo:
        objs.append({'type': 'picture', 'name': 'Picture1', 'rect': [0, 0, 28, 14], 'keepAspect': True, 'visible': False})
    lt, lc, la, lac = labels if labels else ('%sTitleLabel' % name, '%sTitleColon' % name, '%sAddressLabel' % name,
                                             '%sAddressColon' % name)
    objs += [
        memo(lt, [0, 0, 28, 4.5], 'İşveren Ünvanı'),
        memo(lc, [28, 0, 3, 4.5], ':'),
        memo('%sFirma' % name, [31, 0, width * 0.55, 4.5], f(C, 'firmaadi'), font={'bold': True}),
        memo(la, [0, 5, 28, 4.5], 'İşveren Adresi'),
        memo(lac, [28, 5, 3, 4.5], ':'),
        memo(address, [31, 5, width * 0.55, 9], '%s\r%s / %s' % (f(C, 'adres'), f(C, 'ilce'), f(C, 'il')), wrap=True),
    ]
    if sgk:
        objs.append(memo(sgk, [width - 90, 0, 90, 13], 'SGK NO: [FirmaSgkNo]\rVergi No.:%s\rMersis No:%s' % (f(C, 'vergino'), f(C, 'mail')),
                         wrap=True))
    if date:
        objs.append(memo(date, [width - 40, 14, 40, 4.5], '[DATE]', align='right'))
    if title_memo:
        text = heading + (' %s/%s' % (f(M, 'bayi'), f(M, 'byili')) if month_in_heading else '')
        objs.append(memo(title_memo, [0, 19, width, 7], text, align='center', font={'size': 11, 'bold': True}))
    return {'type': 'reportTitle', 'name': name, 'height': 27, 'objects': objs}


def preparer_memos(names, y, width=277):
    return [memo(names[0], [10, y, 120, 4.5], 'BORDROYU DÜZENLEYEN: %s' % f(C, 'veriyolu'), visible=False),
            memo(names[1], [width - 130, y, 120, 4.5], 'ONAYLAYAN: %s' % f(C, 'web'), visible=False)]


def fit(columns, room):
    wide = sum(c['width'] for c in columns)
    if wide > room:
        for c in columns:
            c['width'] = int(c['width'] * room / wide * 10) / 10


def sn(total='TOPLAM', span=2):
    return col('SN', '[LINE#]', 8, total=total, align='center', fmt=None, totalSpan=span, totalAlign='center')


def name_col(ds=B, width=34, caption='ADI SOYADI'):
    return col(caption, '%s %s' % (f(ds, 'personel_adi'), f(ds, 'personel_soyadi')), width, align='left', fmt=None)


def listing(name, title, band_title, columns, preparer=None, portrait=False, dataset=B, row_height=6, cell_font=6,
            extra_summary=(), summary_name='ReportSummary1', summary_height=None, pages=None):
    """A list over `dataset`: title band, captions, one line per row, the total line and the
    preparer lines in the summary band, the page footer."""
    width = 190 if portrait else 277
    fit(columns, width)
    objs = list(extra_summary)
    y = 9 + (max((o['rect'][1] + o['rect'][3] for o in extra_summary), default=0) - 8 if extra_summary else 0)
    if preparer:
        objs += preparer_memos(preparer, y + 2, width)
    doc = {
        'title': title,
        'page': {'size': 'A4', 'orientation': 'portrait' if portrait else 'landscape', 'margins': [10, 10, 10, 10]},
        'font': {'family': 'DejaVu Sans', 'size': 6.5},
        'bands': [
            band_title,
            {'type': 'pageHeader', 'name': 'PageHeader1', 'height': 0, 'objects': []},
            {'type': 'summary', 'name': summary_name, 'height': summary_height or (y + 8), 'objects': objs},
            page_footer(width),
        ],
        'list': {'dataset': dataset, 'headerHeight': 10, 'rowHeight': row_height, 'totalTop': 0,
                 'font': {'size': cell_font}, 'headerFont': {'size': cell_font}, 'totalFont': {'size': cell_font},
                 'totalHeight': 8 if row_height > 6 else 6, 'headerFill': '#E6E6E6',
                 'highlight': {'condition': '[Line#] mod 2', 'fill': GREY},
                 'columns': columns},
    }
    if pages:
        doc['pages'] = pages
    doc['_name'] = name
    return doc


def page_footer(width=277, name='PageFooter1'):
    return {'type': 'pageFooter', 'name': name, 'height': 6, 'objects': [
        memo('%sNo' % name, [width - 80, 1, 80, 4.5], 'Sayfa [Page#] / [TotalPages]', align='right')]}


# ---------------------------------------------------------------- grouped payrolls

def grouped(name, title, heading, group_ds, key, caption, columns, preparer, date, two_line=False):
    """Group line from `group_ds`, then its people from `bordro2Table` linked by `key`, the
    company total from the month totals. `columns`: (caption, width, person, group, total, fmt)."""
    width = 277
    scale = min(1.0, width / sum(c[1] for c in columns))
    row_h = 8 if two_line else 5
    header, people, groups, totals = [], [], [], []
    x = 0
    for i, (cap, w, person, group, total, fmt) in enumerate(columns):
        w = int(w * scale * 10) / 10
        n = i + 1
        align = 'left' if fmt is None else 'right'
        header.append(memo('Caption%d' % n, [x, 0, w, 10], cap, frame='all', fill='#E6E6E6', align='center',
                           valign='center', wrap=True, font={'bold': True, 'size': 6}))
        people.append(memo('Person%d' % n, [x, 0, w, row_h], person, frame='all', align=align, valign='center',
                           font={'size': 6}, **({'format': fmt} if fmt else {}),
                           highlight={'condition': '[Line#] mod 2', 'fill': GREY}))
        groups.append(memo('Group%d' % n, [x, 0, w, row_h], group, frame='all', align=align, valign='center',
                           fill='#F2F2F2', font={'size': 6, 'bold': True}, **({'format': fmt} if fmt else {})))
        totals.append(memo('Total%d' % n, [x, 0, w, row_h], total, frame='all', align=align, valign='center',
                           font={'size': 6, 'bold': True}, **({'format': fmt} if fmt else {})))
        x += w
    objs_summary = totals + preparer_memos(preparer, row_h + 3, width)
    doc = {
        'title': title,
        'page': {'size': 'A4', 'orientation': 'landscape', 'margins': [10, 10, 10, 10]},
        'font': {'family': 'DejaVu Sans', 'size': 6.5},
        'bands': [
            title_band(heading, date=date),
            {'type': 'pageHeader', 'name': 'PageHeader1', 'height': 10, 'objects': header},
            {'type': 'masterData', 'name': 'MasterData1', 'dataset': group_ds, 'height': row_h, 'objects': groups},
            {'type': 'detailData', 'name': 'DetailData1', 'dataset': B2, 'master': 'MasterData1', 'links': [[key, key]],
             'height': row_h, 'objects': people},
            {'type': 'summary', 'name': 'ReportSummary1', 'height': row_h + 10, 'objects': objs_summary},
            page_footer(width),
        ],
    }
    doc['_name'] = name
    return doc


def name_code(ds):
    return '%s\r%s %s' % (f(ds, 'personel_kodu'), f(ds, 'personel_adi'), f(ds, 'personel_soyadi'))


def frReport17():
    P, D = B2, G6
    cols = [('KODU\nADI SOYADI', 40, name_code(P), '%s Bölümü %s Kişi' % (g(D, 'calis_bolum'), g(D, 'AIToplam')),
             'GENEL TOPLAM     %s Kişi' % g(T, 'sayitop'), None),
            ('BRÜT\nÜCRETİ', 17, f(P, 'brut_ucreti'), g(D, 'AToplam'), tot('brutto'), MONEY),
            ('GÜN', 9, f(P, 'calis_gun'), g(D, 'AgunTop'), tot('gunto'), COUNT),
            ('BRÜT\nHAKEDİŞ', 17, f(P, 'toplam_brut_ucret'), g(D, 'ToplamHakedis'), tot('tbrutto'), MONEY),
            ('SGK İŞÇİ', 15, f(P, 'ssk_isci_toplami'), g(D, 'ASSKisciToplamiT'), tot('sskiscto', 'issiziscto', 'sosguviscto'), MONEY),
            ('A.Ü.\nİST.', 14, f(P, 'ozel_indirim'), g(D, 'Asgari_Ucret_istisna_TO'), tot('Asgari_Ucret_istisna_TO'), MONEY),
            ('GV\nMATRAHI', 16, f(P, 'gv_matrahi'), g(D, 'AGVMatTop'), tot('gvmatrto'), MONEY),
            ('A.Ü.\nVERGİ', 14, f(P, 'asgari_gecim_onceki_ay'), g(D, 'Asgari_Vergi_istisna_TOP'), tot('Asgari_Vergi_istisna_TOP'), MONEY),
            ('GV\nKESİNTİ', 14, f(P, 'gelir_vergisi'), g(D, 'AGVTop'), tot('gvto'), MONEY),
            ('DV', 12, f(P, 'damga_vergisi'), g(D, 'ADVTop'), tot('dvto'), MONEY),
            ('KESİNTİ\nTOPLAMI', 15, f(P, 'kesinti_toplami'), g(D, 'AKesTop'), tot('kesto'), MONEY),
            ('NET\nHAKEDİŞ', 16, f(P, 'net_ucret'), g(D, 'ANETTop'), tot('netto'), MONEY),
            ('AVANS\nÖDEME', 14, f(P, 'avans_kesintisi'), g(D, 'AAvansTop'), tot('avansto'), MONEY),
            ('BES\nKES', 10, f(P, 'bes_tutar'), g(D, 'BESTop'), tot('BEStop'), '#,###'),
            ('KALAN\nÖDEME', 16, f(P, 'odenecek'), g(D, 'AodenecekTop'), tot('odenecekto'), MONEY)]
    return grouped('frReport17', 'Tenbul Rapor Önizleme', 'BÖLÜM BAZINDA AYLIK BORDRO RAPORU', G6, 'calis_bolum', None, cols,
                   ('Memo4', 'Memo22'), 'Memo19')


def frReport20():
    P, D = B2, G8
    cols = [('ADI SOYADI', 36, '%s %s' % (f(P, 'personel_adi'), f(P, 'personel_soyadi')),
             '%s-%s Kişi' % (g(D, 'isyeri'), g(D, 'AIToplam')), 'GENEL TOPLAM     %s Kişi' % g(T, 'sayitop'), None),
            ('İŞE GİRİŞ', 14, f(P, 'giris_tarihi'), '', '', DATE),
            ('BRÜT ÜC.', 17, f(P, 'brut_ucreti'), g(D, 'AToplam'), tot('brutto'), MONEY),
            ('GÜN', 9, f(P, 'calis_gun'), g(D, 'AgunTop'), tot('gunto'), COUNT),
            ('BRÜT HK.', 17, f(P, 'toplam_brut_ucret'), g(D, 'ToplamHakedis'), tot('tbrutto'), MONEY),
            ('SGKİŞÇ', 15, f(P, 'ssk_isci_toplami'), g(D, 'ASSKisciToplamiT'), tot('sskiscto', 'issiziscto', 'sosguviscto'), MONEY),
            ('GV MAT.', 16, f(P, 'gv_matrahi'), g(D, 'AGVMatTop'), tot('gvmatrto'), MONEY),
            ('GV KES.', 14, f(P, 'gelir_vergisi'), g(D, 'AGVTop'), tot('gvto'), MONEY),
            ('DV', 12, f(P, 'damga_vergisi'), g(D, 'ADVTop'), tot('dvto'), MONEY),
            ('KES.TOP.', 15, f(P, 'kesinti_toplami'), g(D, 'AKesTop'), tot('kesto'), MONEY),
            ('NET', 16, f(P, 'net_ucret'), g(D, 'ANETTop'), tot('netto'), MONEY),
            ('AVANS', 14, f(P, 'avans_kesintisi'), g(D, 'AAvansTop'), tot('avansto'), MONEY),
            ('BES', 11, f(P, 'bes_tutar'), g(D, 'BESTop'), tot('BEStop'), MONEY),
            ('ÖDEME', 16, f(P, 'odenecek'), g(D, 'AodenecekTop'), tot('odenecekto'), MONEY),
            ('İMZA', 18, '', '', '', None)]
    return grouped('frReport20', 'Tenbul Rapor Önizleme - Aylık Bordro Raporu', 'İŞYERİ BAZINDA AYLIK BORDRO RAPORU', G8,
                   'isyeri', None, cols, ('Memo19', 'Memo22'), 'Memo69')


def detail_grouped(name, group_ds, key):
    P, D = B2, group_ds
    workplace = group_ds == G8
    if workplace:
        caption = '%s\r%s Kişi' % (g(D, 'isyeri'), g(D, 'AIToplam'))
    else:
        caption = '%s\r%s Kişi' % (g(D, 'calis_bolum'), g(D, 'AIToplam'))
    advance = ('AVANS\n+BES', '[%s."avans_kesintisi"+%s."bes_tutar"]' % (P, P), '[%s."AAvansTop"+%s."BESTop"]' % (D, D),
               tot('avansto', 'BEStop')) if workplace else ('AVANS', f(P, 'avans_kesintisi'), g(D, 'AAvansTop'), tot('avansto'))
    cols = [('ADI SOYADI\n%s' % ('TC KİMLİK-GİRİŞ TARİHİ' if workplace else 'TC NO-GİRİŞ TARİHİ'), 42,
             '%s %s\r%s-%s' % (f(P, 'personel_adi'), f(P, 'personel_soyadi'), f(P, 'tc_kimlik_no'), f(P, 'giris_tarihi')),
             caption, 'TOPLAM', None),
            ('BRÜT ÜC./\nYAKACAK', 17, two(P, 'brut_ucreti', 'yakacak_parasi'), '%s\r%s' % (g(D, 'AToplam'), g(D, 'yakacakT')),
             '[%s]\r[%s]' % (t('brutto'), t('yakacakparasito')), MONEY),
            ('GÜN /\nÇOC.YRD.', 14, '%s\r%s' % (f(P, 'calis_gun'), f(P, 'cocuk_yardimi')), '%s\r%s' % (g(D, 'AgunTop'), g(D, 'cocukyT')),
             '[%s]\r[%s]' % (t('gunto'), t('cocukyardimito')), MONEY),
            ('BRÜT HAK./\nMESAİ TUT.' if workplace else 'BRÜT HK./\nMESAİ', 17, two(P, 'toplam_brut_ucret', 'mesai_tutari'),
             '%s\r%s' % (g(D, 'ToplamHakedis'), g(D, 'mesaiT')), '[%s]\r[%s]' % (t('tbrutto'), t('mesaitop')), MONEY),
            ('İŞÇİ\nSGK/\nİŞSİZLİK', 16, '[%s."ssk_isci"+%s."sos_guv_dest_prim"]\r%s' % (P, P, f(P, 'issiz_isci')),
             '%s\r%s' % (g(D, 'ASSKisciTop'), g(D, 'issizisciT')), '[%s+%s]\r[%s]' % (t('sskiscto'), t('sosguviscto'), t('issiziscto')),
             MONEY),
            ('İŞVEREN\nSGK/\nİŞSİZLİK', 16, '[%s."ssk_isveren"+%s."sos_guv_dest_isveren"]\r%s' % (P, P, f(P, 'issiz_isveren')),
             '%s\r%s' % (g(D, 'sgkisverenT'), g(D, 'issizisverenT')),
             '[%s+%s]\r[%s]' % (t('sskisvto'), t('sosguvisvto'), t('issizisvto')), MONEY),
            ('GV MAT./\nGV KES.', 16, two(P, 'gv_matrahi', 'gelir_vergisi'), '%s\r%s' % (g(D, 'AGVMatTop'), g(D, 'AGVTop')),
             '[%s]\r[%s]' % (t('gvmatrto'), t('gvto')), MONEY),
            ('DV/\nCOCUK', 13, two(P, 'damga_vergisi', 'cocuk_sayisi'), '%s\r%s' % (g(D, 'ADVTop'), g(D, 'cocuksayiT')),
             '[%s]\r[%s]' % (t('dvto'), t('cocuksayisito')), MONEY),
            ('SEND./\nKES.TOP.', 15, two(P, 'sendika_aidati', 'kesinti_toplami'), '%s\r%s' % (g(D, 'sendikaT'), g(D, 'AKesTop')),
             '[%s]\r[%s]' % (t('sendikaaidatito'), t('kesto')), MONEY),
            ('AİLE YARD/\nNET ÜCRETİ', 16, two(P, 'aile_yardimi', 'net_ucret'), '%s\r%s' % (g(D, 'aileyT'), g(D, 'ANETTop')),
             '[%s]\r[%s]' % (t('aileyardimito'), t('netto')), MONEY),
            ('İŞ RİSKİ/\n' + advance[0], 15, '%s\r%s' % (f(P, 'is_riski'), advance[1]), '%s\r%s' % (g(D, 'isriskiT'), advance[2]),
             '[%s]\r%s' % (t('isriskito'), advance[3]), MONEY),
            ('YOL PARA/\nNET ÖDEME', 16, two(P, 'yol_parasi', 'odenecek'), '%s\r%s' % (g(D, 'yolparasiT'), g(D, 'AodenecekTop')),
             '[%s]\r[%s]' % (t('yolparasito'), t('odenecekto')), MONEY),
            ('İMZA', 18, '', '', '', None)]
    if workplace:
        return grouped(name, 'Tenbul Rapor Önizleme - Aylık Bordro Raporu', 'AYRINTILI AYLIK İŞYERİ BAZINDA BORDRO RAPORU',
                       G8, key, None, cols, ('Memo4', 'Memo22'), 'Memo19', two_line=True)
    return grouped(name, 'Tenbul Rapor Önizleme', 'AYRINTILI AYLIK BÖLÜM BAZINDA BORDRO RAPORU', G6, key, None, cols,
                   ('Memo5', 'Memo22'), 'Memo71', two_line=True)


def frReport6():
    D = G6
    cols = [sn(),
            col('BÖLÜM KODU', f(D, 'calis_bolum'), 40, align='left', fmt=None),
            # The total counts the rows the group lines count.
            col('KİŞİ', f(D, 'AIToplam'), 12, tot('sayitop'), align='center', fmt=COUNT, totalName='Memo53'),
            col('BRÜT HAK.', f(D, 'ToplamHakedis'), 22, tot('tbrutto')),
            col('GÜN', f(D, 'AgunTop'), 12, tot('gunto'), fmt=COUNT),
            col('BRÜT HAK.', '[%s."ABrutHakTop"+%s."mesaiT"]' % (D, D), 22, tot('bruthakto', 'mesaitop')),
            col('SGK İŞÇİ', f(D, 'ASSKisciTop'), 18, tot('sskiscto', 'sosguviscto')),
            col('GV MAT.\nGV KES.\nDV', '%s\r%s\r%s' % (f(D, 'AGVMatTop'), f(D, 'AGVTop'), f(D, 'ADVTop')), 20,
                '[%s]\r[%s]\r[%s]' % (t('gvmatrto'), t('gvto'), t('dvto'))),
            col('KES.TOP.\nNET ÜCRETİ', two(D, 'AKesTop', 'ANETTop'), 20, '[%s]\r[%s]' % (t('kesto'), t('netto'))),
            col('AVANS+BES', '[%s."AAvansTop"+%s."BESTop"]' % (D, D), 18, tot('avansto', 'BEStop')),
            col('NET ÖDEME', f(D, 'AodenecekTop'), 20, tot('odenecekto')),
            col('MALİYET', f(D, 'gentop'), 22, tot('gentop', 'sosguvisvto'))]
    return listing('frReport6', 'Tenbul Rapor Önizleme - Aylık Bölüm Bazında Özet Raporu',
                  title_band('AYLIK BÖLÜM BAZINDA ÖZET RAPOR'), cols, preparer=('Memo4', 'Memo22'), dataset=G6, row_height=11)


def frReport4():
    D = G5
    cols = [col('EM.', f(D, 'emekli'), 10, 'TOPLAM', align='center', fmt=None, totalSpan=2, totalAlign='center'),
            col('TEH.\nDER.', f(D, 'tehlike_derecesi'), 10, align='center', fmt=None),
            col('İŞÇİ\nSAY.', f(D, 'sayitop'), 12, tot('sayitop'), fmt=COUNT),
            col('SGK\nGÜN', f(D, 'sskgunto'), 12, tot('sskgunto'), fmt=COUNT),
            col('SGK\nMATRAHI', f(D, 'sskmatto'), 20, tot('sskmatto')),
            col('SGK İŞÇİ\nPRİMİ', f(D, 'sskiscto'), 18, tot('sskiscto')),
            col('SGK İŞV.\nTOPLAMI', f(D, 'sskisvto'), 18, tot('sskisvto')),
            col('SGK PRİM\nTOPLAMI', f(D, 'sskprim'), 18, tot('sskprim')),
            col('İŞS.\nİŞÇİ', f(D, 'issiziscto'), 16, tot('issiziscto')),
            col('İŞS.\nİŞVEREN', f(D, 'issizisvto'), 16, tot('issizisvto')),
            col('İŞSİZLİK\nTOPLAMI', f(D, 'issizprim'), 17, tot('issizprim')),
            col('SOS.GÜV.\nİŞÇİ', f(D, 'sosguviscto'), 16, tot('sosguviscto')),
            col('SOS.GÜV.\nİŞVEREN', f(D, 'sosguvisvto'), 16, tot('sosguvisvto')),
            col('SOS.GÜV.\nTOPLAMI', f(D, 'sosyalprim'), 17, tot('sosyalprim')),
            col('SSK\nTOPLAMI', f(D, 'ssktop'), 20, tot('ssktop'))]
    band = title_band('AYLIK SGK ÖZET RAPORU', labels=('Memo60', 'Memo63', 'Memo62', 'Memo64'), logo=True)
    return listing('frReport4', 'Tenbul Rapor Önizleme - Aylık SSK Özet Raporu', band, cols, dataset=G5)


def frReport33():
    width = 277
    D = B
    cols = [('SN', 8, '[IIF(%s."personel_kodu" <> \'\', 1, \'\')]' % D, None),
            ('KODU', 16, '%s\r%s' % (f(D, 'personel_kodu'), f(D, 'SSKkanunno')), None),
            ('ADI SOYADI (TC NO)', 42, '%s %s\r%s' % (f(D, 'personel_adi'), f(D, 'personel_soyadi'), f(D, 'tc_kimlik_no')), None),
            ('BRÜT ÜC.', 17, f(D, 'brut_ucreti'), MONEY), ('GÜN', 9, f(D, 'calis_gun'), COUNT),
            ('BRÜT HK.', 17, f(D, 'toplam_brut_ucret'), MONEY), ('SGKİŞÇ', 15, f(D, 'ssk_isci_toplami'), MONEY),
            ('GV MAT.', 16, f(D, 'gv_matrahi'), MONEY), ('GV KES.', 14, f(D, 'gelir_vergisi'), MONEY),
            ('DV', 12, f(D, 'damga_vergisi'), MONEY), ('KES.TOP.', 15, f(D, 'kesinti_toplami'), MONEY),
            ('NET', 16, f(D, 'net_ucret'), MONEY), ('BES', 12, f(D, 'bes_tutar'), MONEY),
            ('AGİ', 12, f(D, 'agi_gelir_vergisi'), MONEY),
            ('ÖDENECEK', 17, '[%s."odenecek"+%s."agi_gelir_vergisi"]' % (D, D), MONEY), ('İMZA', 29, '', None)]
    header, line = [], []
    x = 0
    for i, (cap, w, text, fmt) in enumerate(cols):
        header.append(memo('Caption%d' % (i + 1), [x, 0, w, 10], cap, frame='all', fill='#E6E6E6', align='center',
                           valign='center', wrap=True, font={'bold': True, 'size': 6}))
        kw = {'format': fmt} if fmt else {}
        line.append(memo('Line%d' % (i + 1), [x, 0, w, 9], text, frame='all', align='right' if fmt else 'left',
                         valign='center', font={'size': 6}, **kw))
        x += w
    y = 12
    cost = [('SGK İŞVEREN', '[%s."ssk_isveren"+%s."sos_guv_dest_isveren"]' % (D, D)),
            ('İŞSİZLİK İŞVEREN', f(D, 'issiz_isveren')),
            ('TOPLAM MALİYET', '[%s."ssk_isveren"+%s."sos_guv_dest_isveren"+%s."issiz_isveren"+%s."toplam_brut_ucret"]' % (D, D, D, D))]
    for i, (label, value) in enumerate(cost):
        line.append(memo('CostLabel%d' % (i + 1), [i * 70, y, 40, 4.5], label, frame='all', fill='#F0F0F0', font={'bold': True}))
        line.append(memo('CostValue%d' % (i + 1), [i * 70 + 40, y, 28, 4.5], value, frame='all', align='right', format=MONEY))
    line += preparer_memos(('Memo19', 'Memo22'), y + 8, width)
    doc = {
        'title': 'Tenbul Rapor Önizleme - Aylık Bordro Raporu',
        'page': {'size': 'A4', 'orientation': 'landscape', 'margins': [10, 10, 10, 10]},
        'font': {'family': 'DejaVu Sans', 'size': 6.5},
        'bands': [title_band('AYLIK TEK KİŞİLİK BORDRO RAPORU', address='Memo61', sgk='Memo18', date='Memo57'),
                  {'type': 'pageHeader', 'name': 'PageHeader1', 'height': 10, 'objects': header},
                  {'type': 'summary', 'name': 'ReportSummary1', 'height': y + 16, 'objects': line},
                  page_footer(width)],
        '_name': 'frReport33',
    }
    return doc


# ---------------------------------------------------------------- detailed, allowance, SGK and bank lists

def name_tc_two(ds=B, caption='ADI SOYADI\nTC KİMLİK NO'):
    return col(caption, '%s %s\r%s' % (f(ds, 'personel_adi'), f(ds, 'personel_soyadi'), f(ds, 'tc_kimlik_no')), 40,
               align='left', fmt=None)


def sgk_worker():
    return col('İŞÇİ\nSGK/\nİŞSİZLİK', '[%s."ssk_isci"+%s."sos_guv_dest_prim"]\r%s' % (B, B, f(B, 'issiz_isci')), 16,
               '[%s+%s]\r[%s]' % (t('sskiscto'), t('sosguviscto'), t('issiziscto')))


def sgk_employer():
    return col('İŞVEREN\nSGK/\nİŞSİZLİK', '[%s."ssk_isveren"+%s."sos_guv_dest_isveren"]\r%s' % (B, B, f(B, 'issiz_isveren')), 16,
               '[%s+%s]\r[%s]' % (t('sskisvto'), t('sosguvisvto'), t('issizisvto')))


def pair(caption, a, b_, width, ta, tb):
    return col(caption, two(B, a, b_), width, '[%s]\r[%s]' % (t(ta), t(tb)) if tb else '[%s]\r' % t(ta))


def frReport9():
    cols = [sn(), name_tc_two(),
            col('İŞE GİRİŞ ÇIKIŞ TARİHİ', two(B, 'giris_tarihi', 'cikis_tarihi'), 16, align='center', fmt=DATE),
            col('GÜN /\nYEVM.', '%s\r%s' % (f(B, 'calis_gun'), daily(B)), 14, '[%s]' % t('gunto')),
            pair('BRÜT ÜC./\nYAKACAK', 'brut_hakedis', 'yakacak_parasi', 17, 'bruthakto', 'yakacakparasito'),
            col('AİLE YARD/\nÇOC.YRD.', '%s\r[%s."cocuk_yardimi"+%s."kes3"]' % (f(B, 'aile_yardimi'), B, B), 16,
                '[%s]\r[%s+%s]' % (t('aileyardimito'), t('cocukyardimito'), t('egitimto'))),
            pair('İŞ RİSKİ/\nMESAİ TUT.', 'is_riski', 'mesai_tutari', 16, 'isriskito', 'mesaitop'),
            pair('YOL PARA/\nBRÜT HAK.', 'yol_parasi', 'toplam_brut_ucret', 17, 'yolparasito', 'tbrutto'),
            sgk_worker(), sgk_employer(),
            pair('GV MAT./\nGV KES.', 'gv_matrahi', 'gelir_vergisi', 16, 'gvmatrto', 'gvto'),
            pair('DV/\nBES', 'damga_vergisi', 'bes_tutar', 14, 'dvto', 'BEStop'),
            pair('SEND./\nKES.TOP.', 'sendika_aidati', 'kesinti_toplami', 15, 'sendikaaidatito', 'kesto'),
            # The total sums the payable amounts of the lines.
            col('NET ÖDEME', f(B, 'odenecek'), 17, tot('odenecekto')),
            col('İMZA', '', 16, '', fmt=None)]
    return listing('frReport9', 'Tenbul Rapor Önizleme - Aylık Bordro Raporu', title_band('AYRINTILI AYLIK BORDRO RAPORU', date='Memo19'),
                   cols, preparer=('Memo4', 'Memo22'), row_height=8)


def frReport24():
    cols = [sn(), col('ADI SOYADI /\nTC KİMLİK- GİRİŞ TARİHİ', '%s %s\r%s-%s' % (f(B, 'personel_adi'), f(B, 'personel_soyadi'),
                                                                             f(B, 'tc_kimlik_no'), f(B, 'giris_tarihi')), 42,
                      align='left', fmt=DATE),
            pair('BRÜT ÜCRETİ', 'brut_ucreti', 'yakacak_parasi', 17, 'brutto', 'yakacakparasito'),
            col('GÜN/\nSGK GÜN', two(B, 'calis_gun', 'ssk_gun'), 11, '[%s]\r[%s]' % (t('gunto'), t('sskgunto')), fmt=COUNT),
            pair('BRÜT HAK.\nMESAİ TUT.', 'toplam_brut_ucret', 'mesai_tutari', 17, 'tbrutto', 'mesaitop'),
            sgk_worker(), sgk_employer(),
            pair('GV MAT.\nGV KES.', 'gv_matrahi', 'gelir_vergisi', 16, 'gvmatrto', 'gvto'),
            col('DV/\nCOCUK\nSAYISI', two(B, 'damga_vergisi', 'cocuk_sayisi'), 13, '[%s]\r[%s]' % (t('dvto'), t('cocuksayisito'))),
            pair('AGİ/\nBES', 'agi_gelir_vergisi', 'bes_tutar', 15, 'agigelirvergisito', 'BEStop'),
            pair('TOPLAM KES./\nNET ÜCRETİ', 'kesinti_toplami', 'net_ucret', 17, 'kesto', 'netto'),
            # The line takes off the BES deduction the total takes off.
            col('AVANS/\nNET ÖDEME', '%s\r[%s."net_ucret"-%s."avans_kesintisi"-%s."bes_tutar"]' % (f(B, 'avans_kesintisi'), B, B, B), 17,
                '[%s]\r[%s-%s-%s]' % (t('avansto'), t('netto'), t('avansto'), t('BEStop'))),
            col('ÖDENECEK', f(B, 'odenecek'), 17, tot('odenecekto')),
            col('İMZA', '', 16, '', fmt=None)]
    return listing('frReport24', 'Tenbul Rapor Önizleme - Aylık Bordro Raporu', title_band('AYRINTILI AYLIK BORDRO RAPORU', date='Memo19'),
                   cols, preparer=('Memo5', 'Memo22'), row_height=8)


def frReport13():
    cols = [sn(), name_col(width=34), col('İŞE GİRİŞ', f(B, 'giris_tarihi'), 14, align='center', fmt=DATE),
            pair('BRÜT ÜC./\nYAKACAK', 'brut_ucreti', 'yakacak_parasi', 17, 'brutto', 'yakacakparasito'),
            pair('GÜN /\nÇ.YRD.', 'calis_gun', 'cocuk_yardimi', 13, 'gunto', 'cocukyardimito'),
            pair('BRÜT HK./\nMESAİ', 'toplam_brut_ucret', 'mesai_tutari', 17, 'tbrutto', 'mesaitop'),
            col('İŞÇİ SGK/\nİŞSİZLİK', '[%s."ssk_isci"+%s."sos_guv_dest_prim"]\r%s' % (B, B, f(B, 'issiz_isci')), 16,
                '[%s+%s]\r[%s]' % (t('sskiscto'), t('sosguviscto'), t('issiziscto'))),
            pair('GV MAT./\nGV KES.', 'gv_matrahi', 'gelir_vergisi', 16, 'gvmatrto', 'gvto'),
            pair('A.Ü.İST.\nA.Ü.İST.V.', 'ozel_indirim', 'asgari_gecim_onceki_ay', 16, 'Asgari_Ucret_istisna_TO', 'Asgari_Vergi_istisna_TOP'),
            pair('DV/\nCOCUK', 'damga_vergisi', 'cocuk_sayisi', 13, 'dvto', 'cocuksayisito'),
            pair('SEND./\nKES.TOP.', 'sendika_aidati', 'kesinti_toplami', 15, 'sendikaaidatito', 'kesto'),
            pair('AİLE YARD.\nNET ÜCRETİ', 'aile_yardimi', 'net_ucret', 16, 'aileyardimito', 'netto'),
            col('İŞ RİSKİ/\nAVANS\n+BES', '%s\r[%s."avans_kesintisi"+%s."bes_tutar"]' % (f(B, 'is_riski'), B, B), 15,
                '[%s]\r[%s+%s]' % (t('isriskito'), t('avansto'), t('BEStop'))),
            pair('YOL PARA/\nNET\nÖDEME', 'yol_parasi', 'odenecek', 16, 'yolparasito', 'odenecekto'),
            col('İMZA', '', 16, '', fmt=None)]
    band = title_band('AYRINTILI AYLIK BORDRO RAPORU (ASGARİ GEÇİM İNDİRİMİ)', address='Memo75', sgk='Memo18', date='Memo71')
    return listing('frReport13', 'Tenbul Rapor Önizleme - Aylık Bordro Raporu', band, cols, row_height=8, summary_height=20)


def frReport14():
    cols = [sn(), col('KODU', f(B, 'personel_kodu'), 14, align='left', fmt=None), name_col(width=36),
            col('GÜN', f(B, 'calis_gun'), 9, tot('gunto'), fmt=COUNT),
            col('BRÜT\nHAKEDİŞ', f(B, 'toplam_brut_ucret'), 18, tot('tbrutto')),
            col('AGİ ORANI', f(B, 'agi_oran'), 12),
            col('GV\nMATRAHI', f(B, 'gv_matrahi'), 18, tot('gvmatrto')),
            col('AGİ\nTUTAR', f(B, 'asgari_gecim_indirimi'), 16, tot('asgarigecimindirimito')),
            col('AGİ GV', f(B, 'agi_gelir_vergisi'), 15, tot('agigelirvergisito')),
            col('GELİR\nVERGİSİ', f(B, 'gelir_vergisi'), 15, tot('gvto')),
            col('NET\nGV', '[%s."gelir_vergisi"-%s."agi_gelir_vergisi"]' % (B, B), 15, '[%s-%s]' % (t('gvto'), t('agigelirvergisito')))]
    band = title_band('ASGARİ GEÇİM İNDİRİMİ', address='Memo53', sgk=None, date='Memo19', labels=('Memo8', 'Memo54', 'Memo55', 'Memo56'),
                      logo=True, width=190)
    return listing('frReport14', 'Tenbul Rapor Önizleme - Aylık Bordro Raporu', band, cols, portrait=True)


def frReport3():
    cols = [sn(), name_col(width=34), col('İŞE GİRİŞ\nTARİHİ', f(B, 'giris_tarihi'), 14, align='center', fmt=DATE),
            col('BRÜT ÜCRETİ', f(B, 'brut_ucreti'), 17, tot('brutto')),
            col('GÜN', f(B, 'calis_gun'), 9, tot('gunto'), fmt=COUNT),
            col('SGK\nGÜN', f(B, 'ssk_gun'), 9, tot('sskgunto'), fmt=COUNT),
            # The total sums the lines' gross earned.
            col('BRÜT HAK.', f(B, 'brut_hakedis'), 17, tot('bruthakto')),
            col('SGK MATRAHI', f(B, 'ssk_matrahi'), 17, tot('sskmatto')),
            col('SGK İŞÇİ', f(B, 'ssk_isci'), 15, tot('sskiscto')),
            col('SGK İŞVEREN', f(B, 'ssk_isveren'), 16, tot('sskisvto')),
            col('İŞS. İŞÇİ', f(B, 'issiz_isci'), 14, tot('issiziscto')),
            col('İŞS. İŞVEREN', f(B, 'issiz_isveren'), 15, tot('issizisvto')),
            col('SOS.GÜV. İŞÇİ', f(B, 'sos_guv_dest_prim'), 15, tot('sosguviscto')),
            col('SOS.GÜV. İŞVEREN', f(B, 'sos_guv_dest_isveren'), 16, tot('sosguvisvto')),
            col('SSK TOPLAMI', f(B, 'ssk_toplami'), 17, tot('ssktop'))]
    band = title_band('AYLIK SGK RAPORU', labels=('Memo60', 'Memo54', 'Memo62', 'Memo55'), logo=True)
    return listing('frReport3', 'Tenbul Rapor Önizleme - Aylık SSK Raporu', band, cols, preparer=('Memo19', 'Memo22'))


def bank_list(name, detailed):
    cols = [sn(), col('TC KİMLİK NO', f(B, 'tc_kimlik_no'), 22, align='center', fmt=None), name_col(width=40),
            col('BANKA ADI', f(B, 'banka_adi'), 30, align='left', fmt=None),
            col('ŞUBE-KODU', f(B, 'banka_sube_kodu'), 18, align='left', fmt=None),
            col('HESAP NO', f(B, 'banka_hesap_no'), 30, align='left', fmt=None),
            col('NET', f(B, 'odenecek'), 20, tot('odenecekto'))]
    if detailed:
        cols += [col('BES', f(B, 'bes_tutar'), 16, tot('BEStop')),
                 col('NET', f(B, 'odenecek'), 20, tot('odenecekto')),
                 col('İLAVE', f(B, 'ilave_ucret'), 16, tot('ilaveto')),
                 # The total sums the lines' own amounts.
                 col('TOPLAM', '[%s."net_ucret"+%s."ilave_ucret"+%s."bes_tutar"]' % (B, B, B), 22,
                     tot('netto', 'ilaveto', 'BEStop'))]
    heading = ('AYLIK DETAY BANKA RAPORU' if detailed else 'AYLIK BANKA RAPORU')
    band = title_band(heading, address='Memo12', sgk=None, date='Memo4', labels=('Memo11', 'Memo15', 'Memo14', 'Memo22'), logo=True,
                      width=277 if detailed else 190, month_in_heading=False)
    band['objects'][-1]['text'] = heading + ' YIL : %s AY : %s' % (f(M, 'byili'), f(M, 'bayi'))
    return listing(name, 'Tenbul Rapor Önizleme', band, cols, preparer=('Memo37', 'Memo38') if detailed else ('Memo18', 'Memo23'),
                   portrait=not detailed)


# ---------------------------------------------------------------- special lists

SIX = ('ssk_isci', 'ssk_isveren', 'issiz_isci', 'issiz_isveren', 'sos_guv_dest_prim', 'sos_guv_dest_isveren')
SIX_T = ('sskiscto', 'sskisvto', 'issiziscto', 'issizisvto', 'sosguviscto', 'sosguvisvto')


def two_pages(name, first, second, band_title):
    """Every row with the first columns, then every row with the second: two design pages."""
    width = 277
    fit(first, width)
    fit(second, width)
    lst = {'dataset': B, 'headerHeight': 10, 'rowHeight': 6, 'totalTop': 0, 'font': {'size': 6}, 'headerFont': {'size': 6},
           'totalFont': {'size': 6}, 'totalHeight': 6, 'headerFill': '#E6E6E6',
           'highlight': {'condition': '[Line#] mod 2', 'fill': GREY}}
    page2_title = {'type': 'reportTitle', 'name': 'ReportTitle2', 'height': 8, 'objects': [
        memo('Memo57', [width - 60, 0, 60, 4.5], '[DATE] [TIME]', align='right')]}
    for i, c in enumerate(second):
        c.setdefault('name', 'P2Column%d' % (i + 1))
    doc = {
        'title': 'Tenbul Rapor Önizleme - Aylık Bordro Raporu',
        'page': {'size': 'A4', 'orientation': 'landscape', 'margins': [10, 10, 10, 10]},
        'font': {'family': 'DejaVu Sans', 'size': 6.5},
        'bands': [band_title,
                  {'type': 'pageHeader', 'name': 'PageHeader1', 'height': 0, 'objects': []},
                  {'type': 'summary', 'name': 'Band8', 'height': 8, 'objects': []},
                  page_footer(width)],
        'list': dict(lst, columns=first),
        'pages': [{
            'bands': [page2_title,
                      {'type': 'pageHeader', 'name': 'PageHeader2', 'height': 0, 'objects': []},
                      {'type': 'masterData', 'name': 'MasterData2', 'dataset': B, 'height': 6, 'objects': []},
                      {'type': 'summary', 'name': 'ReportSummary1', 'height': 22,
                       'objects': preparer_memos(('Memo19', 'Memo22'), 9, width)},
                      page_footer(width, 'PageFooter2')],
            'list': dict(lst, columns=second)}],
        '_name': name,
    }
    return doc


def special_title(heading='AYLIK BORDRO RAPORU', date='Memo57'):
    band = title_band(heading, date=date)
    return band


def fast_list(name):
    second_share = name == 'frReport25'
    child = (col('ÇOCUK\nYRD.', f(B, 'cocuk_yardimi'), 14, tot('cocukyardimito')) if second_share else
             col('ÇOCUK\nYRD.', '[%s."kes3"+%s."cocuk_yardimi"]' % (B, B), 14, tot('egitimto', 'cocukyardimito')))
    first = [name_col(width=36), col('YEV.', daily(B), 14),
             col('GÜN', f(B, 'calis_gun'), 9, tot('gunto'), fmt=COUNT),
             col('BRÜT\nHAKEDİŞ ÜC.', f(B, 'brut_hakedis'), 17, tot('bruthakto')),
             col('AİLE YRD.', f(B, 'aile_yardimi'), 14, tot('aileyardimito')),
             col('İŞ RİSKİ', f(B, 'is_riski'), 14, tot('isriskito')),
             col('YAKA-\nCAK', f(B, 'yakacak_parasi'), 14, tot('yakacakparasito')),
             col('YOL', f(B, 'yol_parasi'), 14, tot('yolparasito')),
             col('YEMEK\nYRD.', f(B, 'bos_tutar3'), 14, tot('yemektop')),
             col('ÇOC.', f(B, 'cocuk_sayisi'), 8, tot('cocuksayisito'), fmt=None),
             child]
    first[0]['total'] = 'TOPLAM'
    if second_share:
        first.append(col('EĞİTİM\nYRD.', f(B, 'kes3'), 14, tot('egitimto')))
    first += [col('TOPLAM\nHAKEDİŞ', f(B, 'toplam_brut_ucret'), 17, tot('tbrutto')),
              col('SGK\nGÜN', f(B, 'ssk_gun'), 9, tot('sskgunto'), fmt=COUNT),
              col('SGK\nMATRAHI', f(B, 'ssk_matrahi'), 17, tot('sskmatto')),
              col('SGK İŞÇİ', '[%s."ssk_isci"+%s."sos_guv_dest_prim"]' % (B, B), 15, tot('sskiscto', 'sosguviscto')),
              col('SGK İŞV.', '[%s."ssk_isveren"+%s."sos_guv_dest_isveren"]' % (B, B), 15, tot('sskisvto', 'sosguvisvto'))]
    unemployed_worker = col('İŞSZ İŞÇİ', f(B, 'issiz_isci'), 14, tot('issiziscto'))
    second = [name_col(width=36)]
    second[0]['total'] = 'TOPLAM'
    if name == 'frReport35':
        first.append(unemployed_worker)
    else:
        second.append(unemployed_worker)
    second += [col('İŞSZ İŞV.', f(B, 'issiz_isveren'), 14, tot('issizisvto')),
               col('SGK\nTOPLAMI', expr(B, *SIX), 17, tot(*SIX_T)),
               col('GV MAT.', f(B, 'gv_matrahi'), 17, tot('gvmatrto')),
               col('KÜMÜLATİF\nGV MAT.\n(ÖNCEKİ)', f(B, 'onceki_aylarGVmatrahi'), 19),
               col('GV KES.', f(B, 'gelir_vergisi'), 15, tot('gvto')),
               col('DAMGA\nVERGİSİ', f(B, 'damga_vergisi'), 14, tot('dvto')),
               col('KES.TOP.', f(B, 'kesinti_toplami'), 15, tot('kesto')),
               col('AGİ\nORAN', f(B, 'agi_oran'), 10),
               col('AGİ GV', f(B, 'agi_gelir_vergisi'), 14, tot('agigelirvergisito')),
               col('ÖDENECEK', f(B, 'odenecek'), 17, tot('odenecekto')),
               col('ÖDENECEK\n+AGİ', expr(B, 'net_ucret', 'agi_gelir_vergisi'), 17, tot('netto', 'agigelirvergisito')),
               col('BES', f(B, 'bes_tutar'), 12, tot('BEStop')),
               col('SENDİKA\nKESİNTİSİ', f(B, 'sendika_aidati'), 14, tot('sendikaaidatito')),
               col('NET\nÖDENECEK', expr(B, 'odenecek', 'agi_gelir_vergisi'), 17, tot('odenecekto', 'agigelirvergisito')),
               col('İMZA', '', 18, '', fmt=None)]
    return two_pages(name, first, second, special_title(date=None))


def long_list(name):
    r31 = name == 'frReport31'
    first = [name_col(width=34), col('TC KİMLİK NO', f(B, 'tc_kimlik_no'), 20, align='center', fmt=None),
             col('İŞE\nGİRİŞ\nTARİHİ' if r31 else 'GİRİŞ\nTARİHİ', f(B, 'giris_tarihi'), 14, align='center', fmt=DATE),
             col('İŞTEN\nÇIKIŞ\nTARİHİ' if r31 else 'ÇIKIŞ\nTARİHİ', f(B, 'cikis_tarihi'), 14, align='center', fmt=DATE)]
    first[0]['total'] = 'TOPLAM'
    if r31:
        first.append(col('İŞTEN\nÇIKIŞ\nSEB.', '', 10, fmt=None))
    else:
        first.append(col('BRÜT ÜC.', f(B, 'brut_ucreti'), 17, tot('brutto')))
    first += [col('İŞ\nGÜNÜ' if r31 else 'NOR.\nGÜN', f(B, 'isgunu'), 9, fmt=COUNT),
              col('HAFTA\nSONU\nGÜN' if r31 else 'TAT.\nGÜN', f(B, 'haftasonu'), 9, fmt=COUNT)]
    if not r31:
        first.append(col('İZİN\nGÜN', f(B, 'yillik_izinli_gun'), 9, fmt=COUNT))
    first.append(col('TOPL.\nGÜN' if r31 else 'TOP\nGÜN', f(B, 'calis_gun'), 9, tot('gunto'), fmt=COUNT))
    if r31:
        first += [col('TOPLAM\nMESAİ\n(SAAT)', f(B, 'mesaisaat'), 12),
                  # The month's working hours come in as a variable, never spliced into the text.
                  col('SAAT\nÜCRETİ', '[IIF(AylikCalismaSaati > 0, %s."brut_ucreti"/AylikCalismaSaati, 0)]' % B, 13,
                      name='SaatUcreti', dataName='Memo75')]
    first += [col('BRÜT\nÜCRET\n(TL)' if r31 else 'ÜCRET\nHAKEDİŞİ', f(B, 'brut_hakedis'), 17, tot('bruthakto')),
              col('MESAİ\nÜCRET\n(TL)' if r31 else 'MESAİ', f(B, 'mesai_tutari'), 15, tot('mesaitop')),
              col('TOPLAM\nHAKEDİŞ\n(TL)' if r31 else 'TOPLAM\nHAKEDİŞ', f(B, 'toplam_brut_ucret'), 17, tot('tbrutto'))]
    if not r31:
        first += [col('SGK\nGÜN', f(B, 'ssk_gun'), 9, tot('sskgunto'), fmt=COUNT),
                  col('SGK\nMATRAHI', f(B, 'ssk_matrahi'), 17, tot('sskmatto'))]
    first += [col('İŞÇİ\nSGK\nHİS.' if r31 else 'SGK İŞÇİ', expr(B, 'ssk_isci', 'sos_guv_dest_prim'), 15, tot('sskiscto', 'sosguviscto')),
              col('İŞVEREN\nSGK\nHİSSESİ' if r31 else 'SGK İŞV.', expr(B, 'ssk_isveren', 'sos_guv_dest_isveren'), 15,
                  tot('sskisvto', 'sosguvisvto'))]
    second = [name_col(width=36)]
    second[0]['total'] = 'TOPLAM'
    second += [col('İŞSİZLİK\nİŞÇİ\nHİSSESİ' if r31 else 'İŞSZ İŞÇİ', f(B, 'issiz_isci'), 14, tot('issiziscto')),
               col('İŞSİZLİK\nİŞVER.\nHİSSESİ' if r31 else 'İŞSZ İŞV.', f(B, 'issiz_isveren'), 14, tot('issizisvto'))]
    if not r31:
        second.append(col('SGK\nTOPLAMI', expr(B, *SIX), 17, tot(*SIX_T)))
    second.append(col('VERGİ\nMATRAHI' if r31 else 'GV MAT.', f(B, 'gv_matrahi'), 17, tot('gvmatrto')))
    if not r31:
        second.append(col('KÜMÜLATİF\nGV MAT.\n(ÖNCEKİ)', f(B, 'onceki_aylarGVmatrahi'), 19))
    second.append(col('STOPAJ\nGV KES.' if r31 else 'GV KES.', f(B, 'gelir_vergisi'), 15, tot('gvto')))
    if not r31:
        second += [col('ÇOC.', f(B, 'cocuk_sayisi'), 8, tot('cocuksayisito'), fmt=None),
                   col('AGİ\nORAN', f(B, 'agi_oran'), 10)]
    second.append(col('AGİ' if r31 else 'AGİ GV', f(B, 'agi_gelir_vergisi'), 14, tot('agigelirvergisito')))
    if not r31:
        second.append(col('NET\nGV KES.', expr(B, 'gelir_vergisi', 'agi_gelir_vergisi', op='-'), 15,
                          '[%s-%s]' % (t('gvto'), t('agigelirvergisito'))))
    second += [col('DAMGA\nVERGİSİ', f(B, 'damga_vergisi'), 14, tot('dvto')),
               col('KESİNTİ\nTOPLAMI' if r31 else 'KES.TOP.', f(B, 'kesinti_toplami'), 15, tot('kesto')),
               col('NET\nÖDENEN' if r31 else 'NET HAKEDİŞ', f(B, 'net_ucret'), 17, tot('netto')),
               col('TOPLAM\nÖDENEN' if r31 else 'ÖDENECEK\n+AGİ', expr(B, 'net_ucret', 'agi_gelir_vergisi'), 17,
                   tot('netto', 'agigelirvergisito')),
               col('BES\nKESİNTİ', f(B, 'bes_tutar'), 12, tot('BEStop')),
               col('AVANS\nKESİNTİSİ', f(B, 'avans_kesintisi'), 14, tot('avansto')),
               col('NET\nÖDENECEK', '[%s."net_ucret"+%s."agi_gelir_vergisi"-%s."bes_tutar"-%s."kes1"-%s."kes2"-%s."avans_kesintisi"]'
                   % (B, B, B, B, B, B), 17,
                   '[%s+%s-%s-%s-%s-%s]' % (t('netto'), t('agigelirvergisito'), t('BEStop'), t('icrato'), t('icrato2'), t('avansto'))),
               col('İMZA', '', 18, '', fmt=None)]
    return two_pages(name, first, second, special_title(date=None))


def frReport27():
    six = expr(B, *SIX)
    cols = [sn(), name_col(width=34),
            col('GÜN\nİ.G.S', two(B, 'calis_gun', 'isgunu'), 10, '[%s]\r[%s]' % (t('gunto'), t('isgunutop')), fmt=COUNT),
            col('YEV.F.\nYev.Tut.', two(B, 'yevmiye', 'brut_ucreti'), 16, '\r[%s]' % t('brutto')),
            pair('A.H.Z\nİaş.Tut.', 'aile_yardimi', 'bos_tutar3', 15, 'aileyardimito', 'yemektop'),
            pair('B.S.Y.Z\nSsk.Matr.', 'yakacak_parasi', 'ssk_matrahi', 16, 'yakacakparasito', 'sskmatto'),
            col('Ço.Yrd.\nSrv.Tut.', '[%s."kes3"+%s."cocuk_yardimi"]\r%s' % (B, B, f(B, 'yol_parasi')), 15,
                '[%s+%s]\r[%s]' % (t('egitimto'), t('cocukyardimito'), t('yolparasito'))),
            # The print writes the employer rates of the month into this caption.
            col('işver.\nİşver.', two(B, 'ssk_isveren', 'issiz_isveren'), 16,
                '[%s]\r[%s]' % (t('sskisvto'), t('issizisvto')), name='IsverenOran'),
            col('Tah.Top.\nGen.Top.', '%s\r%s' % (f(B, 'toplam_brut_ucret'), expr(B, 'toplam_brut_ucret', 'ssk_isveren', 'issiz_isveren')), 17,
                '[%s]\r[%s+%s+%s]' % (t('tbrutto'), t('tbrutto'), t('sskisvto'), t('issizisvto'))),
            pair('GEL.V.Mat.\nGel.Verg.', 'gv_matrahi', 'gelir_vergisi', 16, 'gvmatrto', 'gvto'),
            pair('Da.Vrg.\nSnd.Aid.', 'damga_vergisi', 'sendika_aidati', 14, 'dvto', 'sendikaaidatito'),
            col('İşçi ssk.\nSsk.Top', '%s\r%s' % (expr(B, 'ssk_isci', 'sos_guv_dest_prim'), six), 17,
                '[%s+%s]\r%s' % (t('sskiscto'), t('sosguviscto'), tot(*SIX_T)), name='IsciOran'),
            col('İşç.İşs.\nİşs.Top.', '%s\r%s' % (f(B, 'issiz_isci'), expr(B, 'issiz_isci', 'issiz_isveren')), 15,
                '[%s]\r[%s+%s]' % (t('issiziscto'), t('issiziscto'), t('issizisvto'))),
            # What the second line is to show is not settled; it stays empty.
            col('sak.ind.\nöz.sig.', f(B, 'sakatlik_indirimi'), 14),
            pair('Lojman\nAs.G.İn.', 'is_riski', 'agi_gelir_vergisi', 15, 'isriskito', 'agigelirvergisito'),
            col('KESİNTİ\nTUTARI', expr(B, 'ssk_isveren', 'issiz_isveren', 'kesinti_toplami', 'sendika_aidati'), 17,
                tot('kesto', 'sskisvto', 'issizisvto', 'sendikaaidatito')),
            col('ELE\nGEÇEN', '[%s."toplam_brut_ucret"-(%s."kesinti_toplami"+%s."sendika_aidati")]' % (B, B, B), 17,
                '[%s-(%s+%s)]' % (t('tbrutto'), t('kesto'), t('sendikaaidatito')))]
    band = title_band('AYLIK BORDRO RAPORU', date=None)
    return listing('frReport27', 'Tenbul Rapor Önizleme - Aylık Bordro Raporu', band, cols, preparer=('Memo19', 'Memo22'),
                   row_height=8)


def premium_cells(variant):
    """The premium block of the special summaries: (label, value or None for a written memo, memo name)."""
    r40 = variant == 'frReport40'
    names = ('Memo65', 'Memo124', 'Memo67', 'Memo112', 'Memo71', 'Memo114', 'Memo84') if r40 else \
        ('Memo63', 'Memo101', 'Memo65', 'Memo93', 'Memo69', 'Memo95', 'Memo79')
    five, other, net, sgkdv, payable, muhdv, muhtasar = names
    return [
        ('TOPLAM SGK PRİMİ', '%s+%s+%s+%s' % (t('sskiscto'), t('sskisvto'), t('sosguviscto'), t('sosguvisvto')), None),
        ('5510/6111 İNDİRİM', None, five),
        ('X6486 İNDİRİM' if variant == 'frReport39' else 'X6486/X7103/6111 İND.', None, other),
        ('NET PRİM TUTARI', None, net),
        ('DAMGA VERGİSİ', None, sgkdv),
        ('İŞSİZLİK TUTARI', '%s+%s' % (t('issiziscto'), t('issizisvto')), None),
        ('ÖDENECEK NET PRİM', None, payable),
        ('TOPLAM STOPAJ', t('gvto'), None),
        ('ASGARİ GEÇİM İND.', t('agigelirvergisito'), None),
        ('NET STOPAJ', '%s-%s' % (t('gvto'), t('agigelirvergisito')), None),
        ('STOPAJ DAMGA VERG.', t('dvto'), None),
        ('5035 DV', None, muhdv),
        ('ÖDENECEK MUHTASAR', None, muhtasar),
        ('SGK İŞVEREN', t('sskisvto'), None), ('SGK İŞÇİ', t('sskiscto'), None),
        ('SGDP İŞVEREN', t('sosguvisvto'), None), ('SGDP İŞÇİ', t('sosguviscto'), None),
        ('İŞSİZLİK İŞVEREN', t('issizisvto'), None), ('İŞSİZLİK İŞÇİ', t('issiziscto'), None),
    ]


def block(cells, top, per_row=4, width=277):
    objs = []
    cw = width / per_row
    for i, (label, value, name) in enumerate(cells):
        x = (i % per_row) * cw
        y = top + (i // per_row) * 4.5
        objs.append(memo('BlockLabel%d' % (i + 1), [x, y, cw * 0.58, 4.5], label, frame='all', fill='#F0F0F0', font={'bold': True}))
        if value is None:
            objs.append(memo(name, [x + cw * 0.58, y, cw * 0.42, 4.5], '', frame='all', align='right', format=MONEY))
        else:
            objs.append(memo('BlockValue%d' % (i + 1), [x + cw * 0.58, y, cw * 0.42, 4.5], '[%s]' % value, frame='all',
                             align='right', format=MONEY))
    return objs


def premium_list(name):
    cols = [sn(), col('ADI SOYADI (TC NO)', '%s %s\r%s' % (f(B, 'personel_adi'), f(B, 'personel_soyadi'), f(B, 'tc_kimlik_no')), 42,
                      align='left', fmt=None),
            col('GÜN', f(B, 'calis_gun'), 9, tot('gunto'), fmt=COUNT),
            col('BRÜT HK.', f(B, 'brut_hakedis'), 17, tot('bruthakto'))]
    if name == 'frReport39':
        cols.append(col('İŞ RİSKİ', f(B, 'is_riski'), 15, tot('isriskito')))
    if name == 'frReport42':
        cols.append(col('PRİM/İKR.', f(B, 'ikramiye'), 15, tot('ikramiyeto')))
    else:
        cols.append(col('İLAV. ÜC.', f(B, 'ilave_ucret'), 15, tot('ilaveto')))
    cols += [col('TOPLAM', f(B, 'toplam_brut_ucret'), 17, tot('tbrutto')),
             col('SGKİŞÇ', f(B, 'ssk_isci_toplami'), 15, tot('sskiscto', 'issiziscto', 'sosguviscto'))]
    if name != 'frReport39':
        cols.append(col('K.GV.M.', f(B, 'ToplamGVMatrah'), 17))
    cols += [col('GV KES.', f(B, 'gelir_vergisi'), 15, tot('gvto')),
             col('DV', f(B, 'damga_vergisi'), 13, tot('dvto')),
             col('KESTOP', f(B, 'kesinti_toplami'), 15, tot('kesto')),
             col('NET', f(B, 'net_ucret'), 16, tot('netto')),
             col('AV+İC+BES', expr(B, 'avans_kesintisi', 'kes1', 'kes2', 'bes_tutar'), 16, tot('avansto', 'icrato', 'icrato2', 'BEStop')),
             col('AGİ', f(B, 'agi_gelir_vergisi'), 13, tot('agigelirvergisito')),
             col('ÖDENECEK', expr(B, 'odenecek', 'agi_gelir_vergisi'), 17, tot('odenecekto', 'agigelirvergisito')),
             col('İMZA', '', 18, '', fmt=None)]
    extra = block(premium_cells(name), 8)
    return listing(name, 'Tenbul Rapor Önizleme - Aylık Bordro Raporu', special_title(), cols, preparer=('Memo19', 'Memo22'),
                   extra_summary=extra, row_height=8)


def frReport40():
    cols = [sn(), name_col(width=30), col('GİRİŞ\nTARİHİ', f(B, 'giris_tarihi'), 14, align='center', fmt=DATE),
            col('ÇIKIŞ\nTARİHİ', f(B, 'cikis_tarihi'), 14, align='center', fmt=DATE),
            col('TC KİMLİK NO', f(B, 'tc_kimlik_no'), 18, align='center', fmt=None),
            col('YEVMİYE', f(B, 'yevmiye'), 12), col('GÜN', f(B, 'calis_gun'), 8, tot('gunto'), fmt=COUNT),
            col('BRÜT\nÜCRET\nHAKEDİŞİ', f(B, 'brut_hakedis'), 16, tot('bruthakto')),
            col('İZİN', f(B, 'yillik_izinli_gun'), 8, fmt=COUNT), col('EKSİK', f(B, 'ucretsizizin'), 8, fmt=COUNT),
            col('SGK\nGÜN', f(B, 'ssk_gun'), 8, tot('sskgunto'), fmt=COUNT),
            col('SGK MATRAHI', f(B, 'ssk_matrahi'), 16, tot('sskmatto')),
            col('SGK İŞV.', expr(B, 'ssk_isveren', 'sos_guv_dest_isveren'), 14, tot('sskisvto', 'sosguvisvto')),
            col('SGK İŞÇİ', expr(B, 'ssk_isci', 'sos_guv_dest_prim'), 14, tot('sskiscto', 'sosguviscto')),
            col('İŞSZ İŞÇİ', f(B, 'issiz_isci'), 12, tot('issiziscto')),
            col('İŞSZ İŞV.', f(B, 'issiz_isveren'), 12, tot('issizisvto')),
            col('KÜM. GV.\nMATRAHI', f(B, 'ToplamGVMatrah'), 16),
            col('GV MAT.', f(B, 'gv_matrahi'), 15, tot('gvmatrto')), col('GV KES.', f(B, 'gelir_vergisi'), 13, tot('gvto')),
            col('DAM.\nVER.', f(B, 'damga_vergisi'), 11, tot('dvto')), col('KES.TOP.', f(B, 'kesinti_toplami'), 14, tot('kesto')),
            col('NET HAKEDİŞ', f(B, 'net_ucret'), 15, tot('netto')),
            col('AGİ GV', f(B, 'agi_gelir_vergisi'), 12, tot('agigelirvergisito')),
            col('NET\nÜCRETİ', '[%s."net_ucret"+%s."agi_gelir_vergisi"-%s."bes_tutar"-%s."kes1"-%s."kes2"]' % (B, B, B, B, B), 16,
                '[%s+%s-%s-%s-%s]' % (t('netto'), t('agigelirvergisito'), t('BEStop'), t('icrato'), t('icrato2'))),
            col('İMZA', '', 14, '', fmt=None)]
    extra = block(premium_cells('frReport40'), 8)
    return listing('frReport40', 'Tenbul Rapor Önizleme - Aylık Bordro Raporu', special_title(), cols, preparer=('Memo19', 'Memo22'),
                   extra_summary=extra, row_height=6, cell_font=5.2)


def frReport36():
    cols = [sn(), name_col(width=26), col('TC Kimlik No', f(B, 'tc_kimlik_no'), 18, align='center', fmt=None),
            col('Toplam\nBrüt Ücreti', f(B, 'toplam_brut_ucret'), 16, tot('tbrutto')),
            col('Prim\nİkramiye', f(B, 'ikramiye'), 13, tot('ikramiyeto')),
            col('Gün', f(B, 'calis_gun'), 7, tot('gunto'), fmt='#,##0'),
            col('SGK İşçi', expr(B, 'ssk_isci', 'sos_guv_dest_prim'), 13, tot('sskiscto', 'sosguviscto')),
            col('SGK İşçi\nİşsizlik\nKesintisi', f(B, 'issiz_isci'), 12, tot('issiziscto')),
            col('SGK İşçi\nKesintisi', f(B, 'ssk_isci_toplami'), 13, tot('sskiscto', 'issiziscto', 'sosguviscto')),
            col('GV Kümülatif Matrahı', expr(B, 'ToplamGVMatrah', 'ozel_indirim'), 16),
            col('A.Ü.\nİST.', f(B, 'ozel_indirim'), 15, tot('Asgari_Ucret_istisna_TO')),
            col('GV Matrahı', f(B, 'gv_matrahi'), 14, tot('gvmatrto')),
            col('GV Kesintisi', f(B, 'gelir_vergisi'), 13, tot('gvto')),
            col('DV', f(B, 'damga_vergisi'), 11, tot('dvto')),
            col('Kesinti Toplamı', f(B, 'kesinti_toplami'), 13, tot('kesto')),
            col('Ne Ücreti', f(B, 'net_ucret'), 14, tot('netto')),
            col('BES', f(B, 'bes_tutar'), 10, tot('BEStop'), fmt=None),
            col('Ödenecek', '[%s."net_ucret"+%s."agi_gelir_vergisi"-%s."bes_tutar"-%s."kes1"-%s."kes2"]' % (B, B, B, B, B), 14,
                '[%s+%s-%s-%s-%s]' % (t('netto'), t('agigelirvergisito'), t('BEStop'), t('icrato'), t('icrato2'))),
            col('SGK İşveren Kesintisi', expr(B, 'ssk_isveren', 'sos_guv_dest_isveren'), 14, tot('sskisvto', 'sosguvisvto')),
            col('SGK İşv. İşsizl. Kesint.', f(B, 'issiz_isveren'), 13, tot('issizisvto')),
            col('SGK İşveren Kesintisi Toplamı', expr(B, 'ssk_isveren', 'issiz_isveren', 'sos_guv_dest_isveren'), 15,
                tot('sskisvto', 'issizisvto', 'sosguvisvto')),
            col('SGK Primleri Toplamı', expr(B, 'ssk_isveren', 'issiz_isveren', 'sos_guv_dest_isveren', 'ssk_isci_toplami'), 15,
                tot(*SIX_T)),
            col('Toplam Maliyet', expr(B, 'ssk_isveren', 'issiz_isveren', 'sos_guv_dest_isveren', 'toplam_brut_ucret'), 16,
                tot('sskisvto', 'issizisvto', 'sosguvisvto', 'tbrutto'), name='ToplamMaliyet')]
    cols[0]['total'] = 'TOPLAM TUTARLAR'
    cells = [
        ('TOPLAM SGK PRİMİ', '%s+%s+%s+%s' % (t('sskiscto'), t('sskisvto'), t('sosguviscto'), t('sosguvisvto')), None),
        ('TOPLAM STOPAJ', t('gvto'), None),
        ('5510/6111 İNDİRİM %5', None, 'Memo63'), ('4447 SAYILI KANUN', t('Tesvik_Vergi_TO'), None),
        ('X6486/X7103/6111 İND.', None, 'Memo94'), ('ASG. ÜCR. GV İSTİS.', t('Asgari_Vergi_istisna_TOP'), None),
        ('NET PRİM', None, 'Memo65'), ('NET STOPAJ', '%s-%s-%s' % (t('gvto'), t('agigelirvergisito'), t('Tesvik_Vergi_TO')), None),
        ('DAMGA VERGİSİ', None, 'Memo96'), ('DAMGA VERGİSİ', '%s-%s' % (t('dvto'), t('Tesvik_DV_TO')), None),
        ('İŞSİZLİK TUTARI', '%s+%s' % (t('issiziscto'), t('issizisvto')), None), ('5035 DV', None, 'Memo98'),
        ('ÖDENECEK NET PRİM', None, 'Memo69'), ('ÖDEN. MUHTASAR', None, 'Memo79'),
        ('SGK İŞVEREN', t('sskisvto'), None), ('SGK İŞÇİ', t('sskiscto'), None),
        ('SGDP İŞVEREN', t('sosguvisvto'), None), ('SGDP İŞÇİ', t('sosguviscto'), None),
        ('İŞSİZLİK İŞVEREN', t('issizisvto'), None), ('İŞSİZLİK İŞÇİ', t('issiziscto'), None),
    ]
    extra = block(cells, 8, per_row=2, width=180)
    return listing('frReport36', 'Tenbul Rapor Önizleme - Aylık Bordro Raporu',
                   special_title('AYLIK BORDRO TOPLAM MALİYET RAPORU '), cols, preparer=('Memo19', 'Memo22'),
                   extra_summary=extra, row_height=8, cell_font=5)


def main():
    docs = [frReport6(), frReport17(), detail_grouped('frReport18', G6, 'calis_bolum'), frReport20(),
            detail_grouped('frReport21', G8, 'isyeri'), frReport4(), frReport33(),
            frReport9(), frReport24(), frReport13(), frReport14(), frReport3(), bank_list('frReport22', False),
            bank_list('frReport23', True),
            fast_list('frReport25'), fast_list('frReport35'), frReport27(), long_list('frReport31'), long_list('frReport26'),
            premium_list('frReport39'), frReport40(), premium_list('frReport41'), premium_list('frReport42'), frReport36()]
    os.makedirs(OUT, exist_ok=True)
    for d in docs:
        name = d.pop('_name')
        with open(os.path.join(OUT, name + '.json'), 'w', encoding='utf-8') as fh:
            json.dump(d, fh, ensure_ascii=False, indent=1)
            fh.write('\n')


if __name__ == '__main__':
    main()
