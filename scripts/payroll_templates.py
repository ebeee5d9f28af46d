#!/usr/bin/env python3
"""Writes the payroll window's list and payslip templates (reports/templates/TBordroFor/*.json).

The lists share one title band, premium block and footer; the payslips share their sections.
Run from the source tree after changing a layout here; the JSON files are what the program reads.
"""
import json
import os

OUT = os.path.join(os.path.dirname(__file__), '..', 'reports', 'templates', 'TBordroFor')
B = 'bordroTable'
Q = 'pusulaQuery'
T = 'rapor2Query'
C = 'girisF.ffTable1'
M = 'frmMain.bordroayTable'
MONEY = '#,###.00'
GREY = '#D9D9D9'


def f(ds, field):
    return '[%s."%s"]' % (ds, field)


def t(field):
    return '%s."%s"' % (T, field)


def memo(name, rect, text, **kw):
    o = {'name': name, 'rect': rect, 'text': text}
    o.update(kw)
    return o


# ---------------------------------------------------------------- payroll lists

def title_band(labels, address, sgk, date, heading, logo=True):
    """Employer block, SGK block, date and title; `labels` = (title label, title colon,
    address label, address colon)."""
    objs = []
    if logo:
        objs.append({'type': 'picture', 'name': 'Picture1', 'rect': [0, 0, 28, 14], 'keepAspect': True, 'visible': False})
    lt, lc, la, lac = labels if labels else ('TitleLabel', 'TitleColon', 'AddressLabel', 'AddressColon')
    objs += [
        memo(lt, [0, 0, 28, 4.5], 'İşveren Ünvanı'),
        memo(lc, [28, 0, 3, 4.5], ':'),
        memo('FirmaAdiMemo', [31, 0, 150, 4.5], f(C, 'firmaadi'), font={'bold': True}),
        memo(la, [0, 5, 28, 4.5], 'İşveren Adresi'),
        memo(lac, [28, 5, 3, 4.5], ':'),
        memo(address, [31, 5, 150, 9], '%s\r%s / %s' % (f(C, 'adres'), f(C, 'ilce'), f(C, 'il')), wrap=True),
        memo(sgk, [187, 0, 90, 13], 'SGK NO:\rVergi No.:%s\rMersis No:%s' % (f(C, 'vergino'), f(C, 'mail')), wrap=True),
        memo(date, [237, 14, 40, 4.5], '[DATE]', align='right'),
        memo('Memo1', [0, 19, 277, 7], heading + ' %s/%s' % (f(M, 'bayi'), f(M, 'byili')), align='center',
             font={'size': 11, 'bold': True}),
    ]
    return {'type': 'reportTitle', 'name': 'ReportTitle1', 'height': 27, 'objects': objs}


def footer():
    return {'type': 'pageFooter', 'name': 'PageFooter1', 'height': 6, 'objects': [
        memo('PageNoMemo', [197, 1, 80, 4.5], 'Sayfa [Page#] / [TotalPages]', align='right')]}


def block_cells(variant):
    """The premium block: (label, value text or None for a written memo, memo name)."""
    exemption = {
        'frReport2': ('ASG. ÜC. VERGİ İST.', t('Asgari_Vergi_istisna_TOP')),
        'kidemliReport': ('ASG. ÜC. VERGİ İST.', t('Asgari_Vergi_istisna_TOP')),
        'frReport34': ('ASG. ÜC.VERGİ İND.', t('Asgari_Vergi_istisna_TOP')),
        'puantajbordroReport': ('ASGARİ GEÇİM İND.', t('agigelirvergisito')),
    }.get(variant, ('AS. ÜC. GV.İST.TOP.', t('Asgari_Vergi_istisna_TOP')))
    net_stopaj = '%s-%s-%s' % (t('gvto'), t('agigelirvergisito'), t('Tesvik_Vergi_TO'))
    stamp = '%s-%s' % (t('dvto'), t('Tesvik_DV_TO'))
    if variant == 'kidemliReport':
        net_stopaj = '%s+%s-(%s+%s)' % (t('gvto'), t('Ihbar_Tazminati_GV'), t('agigelirvergisito'), t('Tesvik_Vergi_TO'))
        stamp = '%s+%s+%s-%s' % (t('dvto'), t('Kidem_Tazminati_DV'), t('Ihbar_Tazminati_DV'), t('Tesvik_DV_TO'))
    names = {
        'frReport2': ('Memo63', 'Memo65', 'Memo69', 'Memo101', 'Memo93', 'Memo95', 'Memo79'),
        'kidemliReport': ('Memo63', 'Memo65', 'Memo69', 'Memo101', 'Memo93', 'Memo95', 'Memo79'),
        'frReport34': ('Memo63', 'Memo65', 'Memo69', 'Memo94', 'Memo96', 'Memo98', 'Memo79'),
        'puantajbordroReport': ('Memo63', 'Memo65', 'Memo69', 'Memo103', 'Memo95', 'Memo97', 'Memo81'),
    }.get(variant, ('Memo65', 'Memo67', 'Memo71', 'Memo124', 'Memo112', 'Memo114', 'Memo84'))
    five, net, payable, other, sgkdv, muhdv, muhtasar = names
    cells = [
        ('TOPLAM SGK PRİMİ', '%s+%s+%s+%s' % (t('sskiscto'), t('sskisvto'), t('sosguviscto'), t('sosguvisvto')), None),
        ('TOPLAM STOPAJ', t('gvto'), None),
        ('SGK İŞVEREN', t('sskisvto'), None),
        ('SGK İŞÇİ', t('sskiscto'), None),
        ('5510/6111 İNDİRİM %5', None, five),
        ('4447 SAYILI KANUN', t('Tesvik_Vergi_TO'), None),
        ('SGDP İŞVEREN', t('sosguvisvto'), None),
        ('SGDP İŞÇİ', t('sosguviscto'), None),
        ('İŞSİZLİK İŞVEREN', t('issizisvto'), None),
        ('İŞSİZLİK İŞÇİ', t('issiziscto'), None),
        ('X6486/X7103/6111 İND.', None, other),
        (exemption[0], exemption[1], None),
        ('NET PRİM' if variant == 'frReport34' else 'NET PRİM TUTARI', None, net),
        ('NET STOPAJ', net_stopaj, None),
        ('KİŞİ SAYISI', t('sayitop'), 'count'),
        ('GÜN SAYISI', t('gunto'), 'count'),
        ('DAMGA VERGİSİ', None, sgkdv),
        ('STOPAJ DAMGA VERG.', stamp, None),
        ('BES TOPLAMI', t('BEStop'), None),
        ('İŞSİZLİK TUTARI', '%s+%s' % (t('issiziscto'), t('issizisvto')), None),
        ('5035 DV', None, muhdv),
        ('ÖDENECEK NET PRİM', None, payable),
        ('ÖDEN. MUHTASAR', None, muhtasar),
    ]
    if variant == 'frReport34':
        cells.insert(18, ('DAMGA VERGİSİ', stamp, None))
    return cells


def summary_band(variant, top, preparer):
    objs = []
    cells = block_cells(variant)
    y0 = top + 2
    per_row = 5
    for i, (label, value, name) in enumerate(cells):
        x = (i % per_row) * 55.4
        y = y0 + (i // per_row) * 4.5
        label_name = 'FivePointLabel' if label.startswith('5510/6111') else 'BlockLabel%d' % (i + 1)
        objs.append(memo(label_name, [x, y, 31, 4.5], label, frame='all', fill='#F0F0F0', font={'bold': True}))
        if value is None:
            objs.append(memo(name, [x + 31, y, 24, 4.5], '', frame='all', align='right', format=MONEY))
        else:
            fmt = '#,###' if name == 'count' else MONEY
            objs.append(memo('BlockValue%d' % (i + 1), [x + 31, y, 24, 4.5], '[%s]' % value, frame='all',
                             align='right', format=fmt))
    rows = (len(cells) + per_row - 1) // per_row
    y = y0 + rows * 4.5 + 3
    objs.append(memo(preparer[0], [10, y, 120, 4.5], 'BORDROYU DÜZENLEYEN: %s' % f(C, 'veriyolu'), visible=False))
    objs.append(memo(preparer[1], [150, y, 120, 4.5], 'ONAYLAYAN: %s' % f(C, 'web'), visible=False))
    return {'type': 'summary', 'name': 'ReportSummary1', 'height': y + 6, 'objects': objs}


def col(caption, text, width, total=None, align='right', fmt=MONEY, **kw):
    c = {'caption': caption, 'text': text, 'width': width, 'align': align}
    if fmt:
        c['format'] = fmt
    if total is not None:
        c['total'] = total
    c.update(kw)
    return c


def two(ds, a, b, sep='\r'):
    return f(ds, a) + sep + f(ds, b)


def tot(*fields, sep='+'):
    return '[' + sep.join(t(x) for x in fields) + ']'


def sn():
    return col('SN', '[LINE#]', 8, total='TOPLAM', align='center', fmt=None, totalSpan=2, totalAlign='center')


def name_tc(ds=B):
    return col('ADI SOYADI\nTC NO - GİRİŞ TAR.', '%s %s\r%s-%s' % (f(ds, 'personel_adi'), f(ds, 'personel_soyadi'),
                                                             f(ds, 'tc_kimlik_no'), f(ds, 'giris_tarihi')),
               46, align='left', fmt='dd.mm.yyyy')


def payroll_list(name, title, heading, columns, variant, header, margins=(10, 10, 10, 10), dataset=B, logo=True,
                 row_height=8, cell_font=6.5):
    labels, address, sgk, preparer, date = header
    total_top = 0
    # Narrow the columns in proportion when they are wider than the landscape page.
    room = 297 - margins[0] - margins[2]
    wide = sum(c['width'] for c in columns)
    if wide > room:
        for c in columns:
            c['width'] = int(c['width'] * room / wide * 10) / 10
    doc = {
        'title': 'Tenbul Rapor Önizleme - Aylık Bordro Raporu',
        'page': {'size': 'A4', 'orientation': 'landscape', 'margins': list(margins)},
        'font': {'family': 'DejaVu Sans', 'size': 6.5},
        'bands': [
            title_band(labels, address, sgk, date, heading, logo),
            {'type': 'pageHeader', 'name': 'PageHeader1', 'height': 0, 'objects': []},
            summary_band(variant, total_top + 8, preparer),
            footer(),
        ],
        'list': {'dataset': dataset, 'headerHeight': 10, 'rowHeight': row_height, 'totalTop': total_top,
                 'font': {'size': cell_font}, 'headerFont': {'size': cell_font}, 'totalFont': {'size': cell_font},
                 'totalHeight': 8, 'headerFill': '#E6E6E6',
                 'highlight': {'condition': '[Line#] mod 2', 'fill': GREY},
                 'columns': columns},
    }
    doc['_name'] = name
    return doc


H0 = (('Memo60', 'Memo4', 'Memo62', 'Memo5'), 'Memo61', 'Memo18', ('Memo19', 'Memo22'), 'Memo57')
H4 = (('Memo73', 'Memo76', 'Memo75', 'Memo77'), 'Memo74', 'Memo18', ('Memo4', 'Memo22'), 'Memo19')
H6 = (None, 'Memo61', 'Memo18', ('Memo19', 'Memo22'), 'Memo57')


def frReport2():
    cols = [sn(), name_tc(),
            col('SGK\nGÜN', f(B, 'calis_gun'), 10, tot('gunto'), fmt='#,###'),
            col('NOR.\nGÜN', f(B, 'isgunu'), 9, fmt='#,###'),
            col('TAT.\nGÜN', f(B, 'haftasonu'), 9, fmt='#,###'),
            col('RES.\nTAT.', f(B, 'bos_integ1'), 9, fmt='#,###'),
            col('DİN.\nBAY.', f(B, 'bos_integ2'), 9, fmt='#,###'),
            col('BRÜT HAK.', f(B, 'toplam_brut_ucret'), 19, tot('tbrutto')),
            col('SGK İŞÇİ', f(B, 'ssk_isci_toplami'), 17, tot('sskiscto', 'issiziscto', 'sosguviscto')),
            col('ASGARİ\nÜCR. İS.', f(B, 'ozel_indirim'), 17, tot('Asgari_Ucret_istisna_TO')),
            col('GV MAT.\nGV KES.\nDV', '%s\r%s\r%s' % (f(B, 'gv_matrahi'), f(B, 'gelir_vergisi'), f(B, 'damga_vergisi')), 19,
                '[%s]\r[%s]\r[%s]' % (t('gvmatrto'), t('gvto'), t('dvto'))),
            col('KESİNTİ\nTOPLAM', f(B, 'kesinti_toplami'), 17, tot('kesto')),
            col('NET', f(B, 'net_ucret'), 19, tot('netto')),
            col('BES\nKESİNTİ', f(B, 'bes_tutar'), 14, tot('BEStop')),
            col('AVANS\n+KESİNTİ', '[%s."avans_kesintisi"+%s."kes1"+%s."kes2"]' % (B, B, B), 16, tot('avansto', 'icrato', 'icrato2')),
            col('ÖDENECEK', '[%s."odenecek"+%s."agi_gelir_vergisi"]' % (B, B), 19, tot('odenecekto', 'agigelirvergisito')),
            col('İMZA', '', 20, '', fmt=None)]
    return payroll_list('frReport2', '', 'AYLIK BORDRO RAPORU', cols, 'frReport2', H0, row_height=11)


def frReport34():
    cols = [sn(), name_tc(),
            col('BRÜT ÜC.', f(B, 'brut_ucreti'), 17, tot('brutto')),
            col('GÜN', f(B, 'calis_gun'), 9, tot('gunto'), fmt='#,###'),
            col('BRÜT HK.', f(B, 'toplam_brut_ucret'), 17, tot('tbrutto')),
            col('SGKİŞÇ', f(B, 'ssk_isci_toplami'), 15, tot('sskiscto', 'issiziscto', 'sosguviscto')),
            col('A.Ü.İST.', f(B, 'ozel_indirim'), 15, tot('Asgari_Ucret_istisna_TO')),
            col('GV MAT.', f(B, 'gv_matrahi'), 16, tot('gvmatrto')),
            col('GV KES.', f(B, 'gelir_vergisi'), 14, tot('gvto')),
            col('DV', f(B, 'damga_vergisi'), 12, tot('dvto')),
            col('KES.TOP.', f(B, 'kesinti_toplami'), 15, tot('kesto')),
            col('NET', f(B, 'net_ucret'), 16, tot('netto')),
            col('BES', f(B, 'bes_tutar'), 12, tot('BEStop')),
            col('ÖDENECEK', '[%s."odenecek"+%s."agi_gelir_vergisi"]' % (B, B), 16, tot('odenecekto', 'agigelirvergisito')),
            col('SGKİŞV', '[%s."ssk_isveren"+%s."issiz_isveren"+%s."sos_guv_dest_isveren"]' % (B, B, B), 16,
                tot('sskisvto', 'issizisvto', 'sosguvisvto')),
            col('T.MALİYET', '[%s."ssk_isveren"+%s."issiz_isveren"+%s."sos_guv_dest_isveren"+%s."toplam_brut_ucret"]' % (B, B, B, B),
                19, tot('sskisvto', 'issizisvto', 'sosguvisvto', 'tbrutto'))]
    return payroll_list('frReport34', '', 'AYLIK BORDRO TOPLAM MALİYET RAPORU', cols, 'frReport34', H0, row_height=8)


def puantajbordroReport():
    D = Q
    cols = [col('KOD', f(D, 'personelkodu'), 12, 'TOPLAM', align='left', fmt=None, totalSpan=2),
            col('ADI SOYADI/\nSGK SİCİL NO', '%s %s %s\r%s' % (f(D, 'personel_adi'), f(D, 'personel_soyadi'),
                                                             f(D, 'personel_kiz_soyad'), f(D, 'ssk_sicil_no')), 42, align='left', fmt=None),
            col('GÜN /\nYEVM.', '[%s."calis_gun"]\r[%s."brut_hakedis"/%s."calis_gun"]' % (D, D, D), 14, tot('gunto')),
            col('BRÜT ÜC./\nSAAT ÜCRETİ', '%s\r%s' % (f(D, 'brut_hakedis'), f(D, 'saatucreti')), 18, tot('bruthakto')),
            col('N. FAZLA\nMESAİ\nSA/ÜCR.', two(D, 'normalmesaisaatH', 'normalmesaitutar'), 15),
            col('T. FAZLA\nMESAİ\nSA/ÜCR.', two(D, 'tatilmesaisaatH', 'tatilmesaitutar'), 15),
            col('FAZLA MESAİ/\nBRÜT HAK.', two(D, 'mesai_tutari', 'toplam_brut_ucret'), 19,
                '[%s]\r[%s]' % (t('mesaitop'), t('tbrutto'))),
            col('İŞÇİ\nSGK/\nİŞSİZLİK', '[%s."ssk_isci"+%s."sos_guv_dest_prim"]\r%s' % (D, D, f(D, 'issiz_isci')), 17,
                '[%s+%s]\r[%s]' % (t('sskiscto'), t('sosguviscto'), t('issiziscto'))),
            col('İŞVEREN\nSGK/\nİŞSİZLİK', '[%s."ssk_isveren"+%s."sos_guv_dest_isveren"]\r%s' % (D, D, f(D, 'issiz_isveren')), 17,
                '[%s+%s]\r[%s]' % (t('sskisvto'), t('sosguvisvto'), t('issizisvto'))),
            col('GV MAT./\nGV KES.', two(D, 'gv_matrahi', 'gelir_vergisi'), 17, '[%s]\r[%s]' % (t('gvmatrto'), t('gvto'))),
            col('DV/\nAGİ', two(D, 'damga_vergisi', 'agi_gelir_vergisi'), 14, '[%s]\r[%s]' % (t('dvto'), t('agigelirvergisito'))),
            col('BES /\nKESİNTİ TOPLAMI', two(D, 'bes_tutar', 'kesinti_toplami'), 17, '[%s]\r[%s]' % (t('BEStop'), t('kesto'))),
            col('NET ÖDEME\nNET+AGİ', '%s\r[%s."odenecek"+%s."agi_gelir_vergisi"]' % (f(D, 'odenecek'), D, D), 19,
                '[%s]\r[%s+%s]' % (t('odenecekto'), t('odenecekto'), t('agigelirvergisito'))),
            col('İMZA', '', 20, '', fmt=None)]
    return payroll_list('puantajbordroReport', '', 'AYRINTILI PUANTAJ MESAİLİ AYLIK BORDRO RAPORU', cols,
                        'puantajbordroReport', H4, dataset=Q, row_height=8)


def special_list(name):
    cols = [sn(),
            col('ADI SOYADI', '%s %s' % (f(B, 'personel_adi'), f(B, 'personel_soyadi')), 32, align='left', fmt=None),
            col('GİRİŞ\nTARİHİ', f(B, 'giris_tarihi'), 14, align='center', fmt='dd.mm.yyyy'),
            col('ÇIKIŞ\nTARİHİ', f(B, 'cikis_tarihi'), 14, align='center', fmt='dd.mm.yyyy'),
            col('TC KİMLİK NO', f(B, 'tc_kimlik_no'), 18, align='center', fmt=None),
            col('YEVMİYE', f(B, 'yevmiye'), 12),
            col('GÜN', f(B, 'calis_gun'), 8, tot('gunto'), fmt='#,###'),
            col('BRÜT\nÜCRET\nHAKEDİŞİ', f(B, 'brut_hakedis'), 16, tot('bruthakto')),
            col('İZİN\nEKSİK', '%s\r%s' % (f(B, 'yillik_izinli_gun'), f(B, 'ucretsizizin')), 9, fmt='#,###')]
    if name == 'frReport44':
        cols += [col('İLAVE ÜCRET', f(B, 'ilave_ucret'), 14, tot('ilaveto')),
                 col('İŞ RİSKİ', f(B, 'is_riski'), 13, tot('isriskito'))]
    else:
        cols += [col('MESAİ', f(B, 'mesai_tutari'), 13, tot('mesaitop'))]
    if name == 'frReport32':
        cols += [col('SGK\nGÜN', f(B, 'ssk_gun'), 8, tot('sskgunto'), fmt='#,###')]
    cols += [col('SGK MATRAHI', f(B, 'ssk_matrahi'), 16, tot('sskmatto'))]
    if name == 'frReport32':
        cols += [col('SGK İŞV.', '[%s."ssk_isveren"+%s."sos_guv_dest_isveren"]' % (B, B), 14, tot('sskisvto', 'sosguvisvto'))]
    cols += [col('SGK İŞÇİ', '[%s."ssk_isci"+%s."sos_guv_dest_prim"]' % (B, B), 14, tot('sskiscto', 'sosguviscto')),
             col('İŞSZ İŞÇİ', f(B, 'issiz_isci'), 12, tot('issiziscto'))]
    if name == 'frReport32':
        cols += [col('İŞSZ İŞV.', f(B, 'issiz_isveren'), 12, tot('issizisvto'))]
    cols += [col('A.Ü.\nİST.', f(B, 'ozel_indirim'), 13, tot('Asgari_Ucret_istisna_TO'))]
    if name in ('frReport44', 'frReport43'):
        cols += [col('KÜMÜL.\nGV.MAT.', f(B, 'ToplamGVMatrah'), 16)]
    if name == 'frReport43':
        cols += [col('AS.ÜC.\nGV.İST.', f(B, 'asgari_gecim_onceki_ay'), 13, tot('Asgari_Vergi_istisna_TOP'))]
    cols += [col('GV MAT.', f(B, 'gv_matrahi'), 15, tot('gvmatrto')),
             col('GV KES.', f(B, 'gelir_vergisi'), 13, tot('gvto'))]
    if name == 'frReport44':
        cols += [col('KALAN\nGV', f(B, 'net_gelir_vergisi'), 13, '[%s-%s]' % (t('gvto'), t('agigelirvergisito')))]
    cols += [col('DAM.\nVER.', f(B, 'damga_vergisi'), 11, tot('dvto')),
             col('KES.TOP.', f(B, 'kesinti_toplami'), 14, tot('kesto')),
             col('NET HAKEDİŞ', f(B, 'net_ucret'), 15, tot('netto'))]
    if name == 'frReport32':
        cols += [col('BES KES.\nAVANS', two(B, 'bes_tutar', 'avans_kesintisi'), 13, '[%s]\r[%s]' % (t('BEStop'), t('avansto')))]
    if name == 'frReport43':
        cols += [col('BES\nKES.', f(B, 'bes_tutar'), 12, tot('BEStop'))]
    net = '[%s."net_ucret"+%s."agi_gelir_vergisi"-%s."bes_tutar"-%s."kes1"-%s."kes2"' % (B, B, B, B, B)
    net_total = '[%s+%s-%s-%s-%s' % (t('netto'), t('agigelirvergisito'), t('BEStop'), t('icrato'), t('icrato2'))
    if name in ('frReport32', 'frReport43'):
        net += '-%s."avans_kesintisi"' % B
    if name == 'frReport43':
        net_total += '-%s' % t('avansto')
    cols += [col('NET\nÜCRETİ-\nAVANS' if name == 'frReport43' else 'NET\nÜCRETİ', net + ']', 16, net_total + ']'),
             col('İMZA', '', 14, '', fmt=None)]
    return payroll_list(name, '', 'AYLIK BORDRO RAPORU', cols, name, H6, margins=(5, 10, 5, 10), logo=False, row_height=8,
                        cell_font=5.2)


def kidemliReport():
    cols = [sn(), name_tc(),
            col('SGK\nGÜN', f(B, 'calis_gun'), 10, tot('gunto'), fmt='#,###'),
            col('BRÜT HAK.', f(B, 'toplam_brut_ucret'), 18, tot('tbrutto')),
            col('KIDEM\nTAZMİNATI', f(B, 'kidem_tazminati'), 17, tot('Kidem_Tazminati')),
            col('İHBAR\nTAZMİNATI', f(B, 'ihbar_tazminati'), 17, tot('Ihbar_Tazminati')),
            col('SGK İŞÇİ', f(B, 'ssk_isci_toplami'), 16, tot('sskiscto', 'issiziscto', 'sosguviscto')),
            col('A.Ü.\nİST.', f(B, 'ozel_indirim'), 15, tot('Asgari_Ucret_istisna_TO')),
            col('GV MAT.\nGV KES.\nDV', '[%s."gv_matrahi"+%s."ihbar_tazminati"]\r[%s."gelir_vergisi"+%s."ihbar_tazminati_gv"]\r'
                '[%s."damga_vergisi"+%s."kidem_tazminati_dv"+%s."ihbar_tazminati_dv"]' % (B, B, B, B, B, B, B), 19,
                '[%s+%s]\r[%s+%s]\r[%s+%s+%s]' % (t('gvmatrto'), t('Ihbar_Tazminati'), t('gvto'), t('Ihbar_Tazminati_GV'),
                                                   t('dvto'), t('Kidem_Tazminati_DV'), t('Ihbar_Tazminati_DV'))),
            col('KESİNTİ\nTOPLAM', f(B, 'kesinti_toplami'), 16, tot('kesto')),
            col('NET', f(B, 'net_ucret'), 17, tot('netto')),
            col('BES\nKESİNTİ', f(B, 'bes_tutar'), 13, tot('BEStop')),
            col('AVANS\n+KESİNTİ', '[%s."avans_kesintisi"+%s."kes1"+%s."kes2"]' % (B, B, B), 15, tot('avansto', 'icrato', 'icrato2')),
            col('ÖDENECEK', '[%s."odenecek"+%s."agi_gelir_vergisi"+%s."kidem_tazminati"+%s."ihbar_tazminati"'
                '-%s."kidem_tazminati_dv"-%s."ihbar_tazminati_dv"-%s."ihbar_tazminati_gv"]' % (B, B, B, B, B, B, B), 19,
                '[%s+%s+%s+%s-%s-%s-%s]' % (t('odenecekto'), t('agigelirvergisito'), t('Kidem_Tazminati'), t('Ihbar_Tazminati'),
                                             t('Kidem_Tazminati_DV'), t('Ihbar_Tazminati_DV'), t('Ihbar_Tazminati_GV'))),
            col('İMZA', '', 20, '', fmt=None)]
    return payroll_list('kidemliReport', '', 'AYLIK BORDRO RAPORU', cols, 'kidemliReport', H0, row_height=11)


# ---------------------------------------------------------------- payslips

class Slip:
    """Places label/value pairs in columns of a payslip band."""

    def __init__(self, ds):
        self.ds = ds
        self.objs = []
        self.n = 0
        self.step = 4  # row pitch; the two-a-page slips are tighter

    def add(self, o):
        self.objs.append(o)

    def text(self, rect, text, **kw):
        self.n += 1
        self.add(memo(kw.pop('name', 'S%d' % self.n), rect, text, **kw))

    def pair(self, x, y, label, value, lw=38, vw=24, fmt=MONEY, name=None, **kw):
        self.text([x, y, lw, 4], label)
        self.n += 1
        self.add(memo(name or 'V%d' % self.n, [x + lw, y, vw, 4], value, align='right', format=fmt, **kw) if fmt
                 else memo(name or 'V%d' % self.n, [x + lw, y, vw, 4], value, align='right', **kw))

    def v(self, field):
        return f(self.ds, field)


def slip_head(s, top, heading, logo=True, envelope=False):
    d = s.ds
    if logo:
        s.add({'type': 'picture', 'name': 'Picture1', 'rect': [0, top, 28, 12], 'keepAspect': True, 'visible': False})
    s.text([30, top, 130, 5], f(C, 'firmaadi'), name='Memo19', font={'bold': True, 'size': 9})
    s.text([0, top + 13, 60, 5], '%s %s' % (f(M, 'byili'), f(M, 'bayi')), font={'bold': True})
    s.text([60, top + 13, 70, 5], heading, align='center', font={'bold': True, 'size': 10})
    s.add(memo('Memo4', [150, top + 13, 40, 4], '[DATE]', align='right'))
    s.add(memo('Memo7', [0, top + 18, 95, 8], '%s\r%s / %s' % (f(C, 'adres'), f(C, 'ilce'), f(C, 'il')), wrap=True))
    s.add(memo('Memo3', [100, top + 18, 90, 12], 'SGK:\rVergi No:%s\rMersis No:%s' % (f(C, 'vergino'), f(C, 'mail')), wrap=True))
    y = top + 31
    code = f(d, 'personelkodu') if d == Q else f(d, 'personel_kodu')
    s.text([0, y, 190, 4], 'KODU-ADI-SOYADI: %s - %s %s %s - %s' % (code, f(d, 'personel_adi'), f(d, 'personel_soyadi'),
                                                                     f(d, 'personel_kiz_soyad'), f(d, 'ssk_sicil_no')),
           font={'bold': True})
    y += 4.5
    s.pair(0, y, 'İŞE GİRİŞ TARİHİ:', f(d, 'giris_tarihi'), lw=30, vw=20, fmt='dd.mm.yyyy')
    s.pair(52, y, 'BRÜT ÜCRETİ:', f(d, 'brut_ucreti'), lw=22, vw=20)
    s.pair(96, y, 'NET ÜCRETİ:', f(d, 'sicil_net_ucret'), lw=22, vw=20)
    y += 4.5
    s.text([0, y, 90, 4], 'BÖLÜMÜ: %s' % f(d, 'calis_bolum'))
    s.text([95, y, 95, 4], 'MESLEK KODU/ADI %s/%s' % (f(d, 'muh_kodu'), f(d, 'banka_subesi')))
    return y + 5.5


def deductions(s, x, y, caption_memo, short=False):
    d = s.ds
    s.text([x, y, 90, 4], 'SGK KESİNTİLERİ:' if not short else 'SSK KESİNTİL.:', font={'bold': True})
    y += 4.5
    for label, value in [('SGK MATRAHI', f(d, 'ssk_matrahi')), ('SGK KESİNTİSİ', f(d, 'ssk_isci')),
                         ('İŞSİZLİK KESİNTİSİ', f(d, 'issiz_isci')), ('SGDP', f(d, 'sos_guv_dest_prim')),
                         ('TOPLAM SSK', '[%s."ssk_isci"+%s."sos_guv_dest_prim"+%s."issiz_isci"]' % (d, d, d))]:
        s.pair(x, y, label, value, lw=50, vw=40)
        y += s.step
    s.text([x, y, 90, 4], 'VERGİ KESİNTİLERİ:', font={'bold': True})
    y += 4.5
    rows = [('GELİR VERGİSİ MATRAHI', '[%s."gv_matrahi"+%s."sakatlik_indirimi"+%s."ozel_indirim"]' % (d, d, d))]
    if not short:
        rows += [('SAKATLIK İNDİRİMİ', f(d, 'sakatlik_indirimi')), ('SENDİKA KESİNTİSİ', f(d, 'sendika_aidati'))]
    rows += [('ASGARİ ÜCRET İNDİRİMİ', f(d, 'ozel_indirim')),
             ('KÜMÜLATİF G.V. MATRAHI', '[%s."onceki_aylarGVmatrahi"+%s."gv_matrahi"+%s."ozel_indirim"]' % (d, d, d)),
             ('ASGARİ ÜCRET KÜMÜLATİF', f(d, 'onceki_aylarNETtoplami')),
             ('GELİR VERGİSİ MATRAHI', f(d, 'gv_matrahi')),
             ('ASGARİ ÜCRET G.V.İSTİSNA', f(d, 'asgari_gecim_onceki_ay')),
             ('GELİR VERGİSİ KESİNTİSİ' if s.table_based else 'NET GELİR VERGİSİ',
              f(d, 'gelir_vergisi') if s.table_based else f(d, 'net_gelir_vergisi')),
             ('DAMGA VERGİSİ', f(d, 'damga_vergisi')), ('NET ÜCRETİ', f(d, 'net_ucret')),
             ('AVANS KESİNTİSİ', f(d, 'avans_kesintisi'))]
    for label, value in rows:
        s.pair(x, y, label, value, lw=50, vw=40)
        y += s.step
    # The deduction caption is written by the print: the settings' text or the default words.
    s.text([x, y, 50, 4], 'İCRA-NAFAKA-DİĞER KES.', name=caption_memo)
    s.add(memo('V_kes2', [x + 50, y, 40, 4], f(d, 'kes2') if not short else '[%s."kes1"+%s."kes2"]' % (d, d),
               align='right', format=MONEY))
    y += s.step
    if not short:
        s.pair(x, y, '1/4 İCRA KESİNTİSİ', f(d, 'kes1'), lw=50, vw=40)
        y += s.step
    s.pair(x, y, 'BES KESİNTİSİ', f(d, 'bes_tutar'), lw=50, vw=40)
    y += s.step
    s.pair(x, y, 'ÖDENECEK', f(d, 'odenecek'), lw=50, vw=40, font={'bold': True})
    return y + 4


def receipt(s, y, rest_days=True, sign_in_memo=False, width=190):
    """The employee's receipt: the statement, the paid amount in its own memo (amounts and day
    counts print under different formats) and the signature."""
    d = s.ds
    paid = '[%s."net_ucret"+%s."agi_gelir_vergisi"-%s."kes1"-%s."kes2"-%s."bes_tutar"]' % (d, d, d, d, d)
    days = ('[%s."haftasonu"] gün hafta tatilimi ve [%s."bos_integ1"] gün resmi tatilimi' % (d, d)) if rest_days \
        else '[%s."haftasonu"] gün hafta tatilimi' % d
    first = ('[%s."bordroyil"] - [%s."bayi"] ayına ait yukarıda müfredatı yazılı olan istihkakın yekününden kesinti '
             'çıktıktan sonra geriye kalan' % (d, M))
    second = ('TL\'yi nakden/hesaben  ve tamamen tahsil ettiğimi, %s  ay içersinde kullandığımı, hiçbir alacağımın '
              'kalmadığını bildirir,İŞVERENİ mezkur aydan dolayı ibra eder, işbu hesap pusulasının bir nüshanın tarafımdan '
              'teslim alındığını kabul ve beyan ederim.' % days)
    if sign_in_memo:
        second += '\r\rİMZA'
    s.add(memo('ReceiptMemo1', [0, y, width, 4], first))
    s.add(memo('ReceiptAmount', [0, y + 4, 30, 4], paid, format=MONEY, align='right', font={'bold': True}))
    s.add(memo('ReceiptMemo2', [32, y + 4, width - 32, 10 if s.step < 4 else 14], second, wrap=True))
    y += 15 if s.step < 4 else 19
    if not sign_in_memo:
        s.text([150, y, 40, 4], 'İmza', align='center', font={'bold': True})
        y += 5
    return y


def full_slip(name, ds, with_overtime, single=False):
    s = Slip(ds)
    s.table_based = ds == B
    y = slip_head(s, 0, 'ÜCRET PUSULASI')
    d = ds
    if single:
        s.text([100, 14, 30, 4], 'İŞYERİ SSK NO:')
    top = y
    s.text([0, y, 90, 4], 'HAKEDİŞLER:', font={'bold': True})
    y += 4.5
    daily = '[%s."brut_hakedis"/%s."calis_gun"]' % (d, d)
    rows = [('YEVMİYE ÜCRETİ', daily, MONEY), ('BRÜT ÜCRETİ', f(d, 'brut_ucreti'), MONEY),
            ('İŞ GÜNÜ', f(d, 'isgunu'), '#,###'), ('İŞ GÜNÜ ÖDEME', '[%s*%s."isgunu"]' % (daily[1:-1], d), MONEY)]
    if with_overtime:
        rows += [('TATİL GÜNÜ', f(d, 'haftasonu'), '#,###'), ('TATİL GÜNÜ ÖDEME', '[%s*%s."haftasonu"]' % (daily[1:-1], d), MONEY),
                 ('RESMİ TATİL ÖDEME  GÜN: %s' % f(d, 'bos_integ1'), '[%s*%s."bos_integ1"]' % (daily[1:-1], d), MONEY),
                 ('DİNİ BAYRAM ÖDEME  GÜN: %s' % f(d, 'bos_integ2'), '[%s*%s."bos_integ2"]' % (daily[1:-1], d), MONEY)]
    else:
        rows += [('TATİL GÜNÜ', f(d, 'haftasonu'), '#,###'), ('TATİL GÜNÜ ÖDEME', '[%s*%s."haftasonu"]' % (daily[1:-1], d), MONEY),
                 ('RESMİ TATİL GÜNÜ', f(d, 'bos_integ1'), '#,###'), ('RESMİ TATİL ÖDEME', '[%s*%s."bos_integ1"]' % (daily[1:-1], d), MONEY),
                 ('DİNİ BAYRAM', f(d, 'bos_integ2'), '#,###'), ('DİNİ BAYRAM ÖDEME', '[%s*%s."bos_integ2"]' % (daily[1:-1], d), MONEY)]
    rows += [('YILLIK İZİN', f(d, 'yillik_izinli_gun'), '#,###'),
             ('İZİN GÜNÜ ÖDEME', '[%s*%s."yillik_izinli_gun"]' % (daily[1:-1], d), MONEY)]
    for label, value, fmt in rows:
        s.pair(0, y, label, value, lw=50, vw=40, fmt=fmt)
        y += 4
    s.text([0, y, 30, 4], 'ÜCRETSİZ İZİN')
    s.add(memo('Memo39', [30, y, 18, 4], '[%s."ucretsizizin"] Gün' % d, align='right'))
    hours = f(d, 'kesintisaatH') if ds == Q else f(d, 'ucretten_kesinti_saat')
    s.add(memo('V_kesintisaat', [48, y, 20, 4], hours + ' Saat', align='right', format='#0.00'))
    if ds == Q:
        s.add(memo('V_kesintitutar', [68, y, 22, 4], f(d, 'kesintitutarH') + ' TL', align='right', format=MONEY))
    y += 4
    s.pair(0, y, 'ÇALIŞTIĞI GÜN/SGK', '%s - %s' % (f(d, 'calis_gun'), f(d, 'ssk_gun')), lw=50, vw=40, fmt=None)
    y += 4
    s.pair(0, y, 'BRÜT HAKEDİŞ', f(d, 'brut_hakedis'), lw=50, vw=40)
    y += 5
    if with_overtime:
        s.text([0, y, 90, 4], 'FAZLA MESAİ ÖDEMELERİ:', font={'bold': True})
        y += 4.5
        s.pair(0, y, 'SAAT ÜCRETİ', f(d, 'saatucretiH'), lw=50, vw=40)
        y += 4
        s.pair(0, y, 'NORMAL MESAİ SAAT', f(d, 'normalmesaisaatH'), lw=30, vw=15, fmt='#0.00')
        s.pair(46, y, 'ÇARPAN', f(d, 'ncarpan'), lw=20, vw=24, fmt='#0.00')
        y += 4
        s.pair(0, y, 'NORMAL MESAİ TUTAR', f(d, 'normalmesaitutar'), lw=50, vw=40)
        y += 4
        s.pair(0, y, 'TATİL MESAİ SAAT', f(d, 'tatilmesaisaatH'), lw=30, vw=15, fmt='#0.00')
        s.pair(46, y, 'ÇARPAN', f(d, 'hcarpan'), lw=20, vw=24, fmt='#0.00')
        y += 4
        s.pair(0, y, 'TATİL MESAİ TUTAR', f(d, 'tatilmesaitutar'), lw=50, vw=40)
        y += 4
        s.pair(0, y, 'TOPLAM MESAİ TUTARI', f(d, 'mesai_tutari'), lw=50, vw=40)
        y += 4
    else:
        s.text([0, y, 90, 4], 'DİĞER İLAVE ÖDEMELER:', font={'bold': True})
        y += 4.5
        s.pair(0, y, 'MESAİ TUTARI', f(d, 'mesai_tutari'), lw=50, vw=40)
        y += 4
    s.pair(0, y, 'İZİN ÜCRETİ', f(d, 'izinodemesi'), lw=50, vw=40)
    y += 4
    s.pair(0, y, 'TOPLAM HAKEDİŞ', f(d, 'toplam_brut_ucret'), lw=50, vw=40, font={'bold': True})
    y += 5
    s.text([0, y, 90, 4], 'EK YARDIM VE DİĞER ÖDEMELER' if single else 'EK YARDIM VE ÖDEMELER:', font={'bold': True})
    y += 4.5
    bonus = f(d, 'ikramiyeH') if ds == Q else f(d, 'ikramiye')
    for label, value, fmt in [('İŞ RİSKİ', f(d, 'is_riski'), MONEY), ('AİLE YARDIMI', f(d, 'aile_yardimi'), MONEY),
                              ('YOL PARASI', f(d, 'yol_parasi'), MONEY), ('YAKACAK PARASI', f(d, 'yakacak_parasi'), MONEY),
                              ('ÇOCUK SAYISI', f(d, 'cocuk_sayisi'), '#,###'), ('ÇOCUK YARDIMI', f(d, 'cocuk_yardimi'), MONEY),
                              ('EĞİTİM YARDIMI', f(d, 'kes3'), MONEY), ('YEMEK YARDIMI', f(d, 'bos_tutar3'), MONEY),
                              ('PRİM İKRAMİYE', bonus, MONEY), ('İLAVE ÜCRET', f(d, 'ilave_ucret'), MONEY)]:
        s.pair(0, y, label, value, lw=50, vw=40, fmt=fmt)
        y += 4
    if ds == B:
        for label, value in [('KIDEM TAZMİNATI', f(d, 'kidem_tazminati')), ('İHBAR TAZMİNATI', f(d, 'ihbar_tazminati'))]:
            s.pair(0, y, label, value, lw=50, vw=40)
            y += 4
    yr = deductions(s, 100, top, 'Memo165' if name in ('frReport29', 'pusulaReport') else 'Memo140')
    y = max(y, yr) + 2
    y = receipt(s, y)
    band = {'type': 'masterData', 'name': 'MasterData1', 'dataset': ds, 'height': max(y, 150), 'objects': s.objs}
    return {'title': 'Tenbul Rapor Önizleme - Ücret Pusulası',
            'page': {'size': 'A4', 'orientation': 'portrait', 'margins': [10, 10, 10, 10]},
            'font': {'family': 'DejaVu Sans', 'size': 6.5}, 'bands': [band], '_name': name}


def short_slip(name, ds, paper, band_height, query_extras=False, envelope=False):
    s = Slip(ds)
    s.step = 3.1
    s.table_based = ds == B
    y = slip_head(s, 0, 'ÜCRET ZARFI' if envelope else 'ÜCRET PUSULASI')
    d = ds
    top = y
    s.text([0, y, 90, 4], 'HAKEDİŞLER:', font={'bold': True})
    y += 4.5
    rows = [('BRÜT ÜCRETİ', f(d, 'brut_ucreti'), MONEY), ('İZİN ÜCRETİ', f(d, 'izinodemesi'), MONEY),
            ('ÜCRETSİZ İZİN', f(d, 'ucretsizizin'), '#,###'),
            ('ÇALIŞTIĞI GÜN/SGK', '%s - %s' % (f(d, 'calis_gun'), f(d, 'ssk_gun')), None),
            ('BRÜT HAKEDİŞ', f(d, 'brut_hakedis'), MONEY),
            ('TOP. FAZLA MESAİ TUTARI' if ds == Q else 'MESAİ TUTARI', f(d, 'mesai_tutari'), MONEY)]
    if query_extras:
        rows += [('PRİM/İKR.', f(d, 'ikramiyeH'), MONEY), ('İLAVE ÜCR.', f(d, 'ilave_ucret'), MONEY)]
    rows += [('TOPLAM HAKEDİŞ', f(d, 'toplam_brut_ucret'), MONEY), ('YILLIK İZİN', f(d, 'yillik_izinli_gun'), '#,###')]
    for label, value, fmt in rows:
        s.pair(0, y, label, value, lw=50, vw=40, fmt=fmt)
        y += s.step
    yr = deductions(s, 100, top, 'Memo140', short=True)
    y = max(y, yr) + 2
    if envelope:
        s.add(memo('EnvelopeText', [0, y, 190, 4], 'Yukarıdaki ödeme tutarını aldığımı ve bu sayfada yer alan yazılı bilgilerin doğru olduğunu'))
        y += 5
        s.text([10, y, 50, 4], '( ) kabul ediyorum.')
        s.text([70, y, 50, 4], '( ) kabul etmiyorum.')
        s.text([150, y, 40, 4], 'İmza', align='center', font={'bold': True})
        y += 6
    else:
        y = receipt(s, y, rest_days=(name != 'frReport11'), sign_in_memo=True)
    band = {'type': 'masterData', 'name': 'MasterData1', 'dataset': ds, 'height': max(y, band_height), 'objects': s.objs}
    return {'title': 'Tenbul Rapor Önizleme - Ücret Pusulası',
            'page': {'size': paper[0], 'orientation': paper[1], 'margins': paper[2]},
            'font': {'family': 'DejaVu Sans', 'size': 6.2}, 'bands': [band], '_name': name}


def main():
    os.makedirs(OUT, exist_ok=True)
    a4 = ('A4', 'portrait', [10, 8, 10, 8])
    letter = ('Letter', 'portrait', [10, 6, 10, 6])
    c5 = ('C5', 'landscape', [10, 6, 10, 6])
    docs = [frReport2(), frReport34(), puantajbordroReport(), special_list('frReport44'), special_list('frReport32'),
            special_list('frReport43'), kidemliReport(),
            full_slip('frReport29', B, False), full_slip('pusulaReport', Q, True),
            short_slip('frReport11', B, a4, 140), short_slip('pusula2Report', Q, a4, 140),
            short_slip('frReport38', B, letter, 132), short_slip('pusula2surekliReport', Q, letter, 132, query_extras=True),
            short_slip('frReport30', B, c5, 100, envelope=True),
            full_slip('frReport28', B, False, single=True)]
    for d in docs:
        name = d.pop('_name')
        with open(os.path.join(OUT, name + '.json'), 'w', encoding='utf-8') as fh:
            json.dump(d, fh, ensure_ascii=False, indent=1)
            fh.write('\n')


if __name__ == '__main__':
    main()
