#!/usr/bin/env python3
"""Writes the sample printer's pane bundles and the plug-in's description
files from the tables below:

  product/panes/<Pane>/Info.plist
  product/panes/<Pane>/Resources/<Pane>.layout
  product/panes/<Pane>/Resources/<Pane>Controls.plist
  product/panes/<Pane>/Resources/{en,ja}.lproj/UI.strings
  product/plugin/Resources/MainPanel.plist        (main panel and tray window keys, children)
  product/plugin/Resources/KZ-Press_PanesTree.plist

Run it from anywhere after editing a table; commit its output with it.
Label keys are the English texts; JA gives their Japanese texts (names of
sizes, trays and files are the same in both).
"""

import os
import plistlib
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))

# ---------------------------------------------------------------------------
# Choices

PPD_TRAYS = [("TrayAuto", "Automatic"), ("TrayMSI", "Bypass Tray"), ("Tray1", "Tray 1"), ("Tray2", "Tray 2"),
             ("Tray3", "Tray 3"), ("Tray4", "Tray 4"), ("Tray6", "Tray 6"), ("Tray7", "Tray 7"),
             ("Tray8", "Tray 8"), ("Tray9", "Tray 9"), ("TrayInterposer", "Interposer"),
             ("TrayJobSameTray", "Use Job Setting"), ("TrayStock", "Stock"),
             ("TraySystemSetting", "Follow System Setting")]
INPUT_SLOTS = [("AutoSelect", "Automatic"), ("Manual", "Bypass Tray"), ("Tray1", "Tray 1"), ("Tray2", "Tray 2"),
               ("Tray3", "Tray 3"), ("Tray4", "Tray 4"), ("Tray6", "Tray 6"), ("Tray7", "Tray 7"),
               ("Tray8", "Tray 8"), ("Tray9", "Tray 9"), ("TrayInterposer", "Interposer")]
# The tray that InputSlot names for each TNInputSlot choice the job prints from.
INPUT_SLOT_OF_TRAY = {"TrayAuto": "AutoSelect", "TrayMSI": "Manual", "TrayInterposer": "TrayInterposer",
                      **{f"Tray{n}": f"Tray{n}" for n in (1, 2, 3, 4, 6, 7, 8, 9)}}
PAPER_SIZES = [("A4", "A4 (210 × 297 mm)"), ("A3", "A3 (297 × 420 mm)"), ("SRA3", "SRA3 (320 × 450 mm)"),
               ("Letter", "Letter (8.5 × 11 in)"), ("Legal", "Legal (8.5 × 14 in)"),
               ("Tabloid", "Tabloid (11 × 17 in)")]
MEDIA_TYPES = [("Plain", "Plain (64-105 g/m²)"), ("Recycled", "Recycled"), ("Bond", "Bond"),
               ("Thick1", "Heavyweight 1 (106-176 g/m²)"), ("Thick2", "Heavyweight 2 (177-256 g/m²)"),
               ("Thick3", "Heavyweight 3 (257-350 g/m²)"), ("Coated", "Coated"), ("Tab", "Tab Stock"),
               ("Transparency", "Transparency"), ("Envelope", "Envelope")]
CHANGE_SIZES = ["NoChange", "Custom", "A3", "A4LEF", "A4SEF", "A5", "B4", "B5LEF", "B5SEF", "B6", "80x100LEF",
                "80x100SEF", "85x110LEF", "85x110SEF", "85x130", "85x140", "110x170", "120x180", "126x177",
                "Hagaki", "DoublePostcardSEF", "A2LEF", "B3LEF", "A4Booklet", "B5Booklet", "A5Booklet",
                "85x110Booklet", "A5LEF", "130x180", "A6", "126x192", "260x180", "130x190", "Envchou3SEF",
                "A6Booklet", "B6Booklet", "8Kai", "16KaiLEF", "Envkaku2SEF", "16Kai", "8KaiC", "16KaiC",
                "16KaiLEFC", "Envkaku20", "Envkaku6", "260x190", "Kikuban16LEF", "Kikuban16SEF", "Kikuban8LEF",
                "Kikuban8SEF", "Kikuban4SEF", "Shirokuban16LEF", "Shirokuban16SEF", "Shirokuban8SEF",
                "Envkaku1SEF", "Envkaku3LEF", "Envkaku3SEF", "Envyou2SEF", "Envyou3SEF", "Envyou4SEF",
                "Envyouchou3LEF", "Envyouchou3SEF", "Envkaku7SEF", "Envkaku8SEF", "Envyou6SEF", "Envchou1SEF",
                "Envchou2SEF", "110x150SEF", "A4CoverLEF", "90x110LEF", "SpecialA4LEF", "SpecialA4SEF",
                "DtSpecialA3SEF", "40x60", "50x70SEF"]
ON_OFF = [("True", "On"), ("False", "Off")]
SCREENS = [("Auto", "Automatic"), ("Dot150", "Dot 150"), ("Dot200", "Dot 200"), ("Line200", "Line 200")]
SAVE_FILES = [("None", "Do Not Save"), ("TIFF600dpi", "TIFF 600 dpi"), ("TIFF1200dpi", "TIFF 1200 dpi"),
              ("PDF600dpi", "PDF 600 dpi"), ("PDF1200dpi", "PDF 1200 dpi")]
PUNCH = [("None", "Off")] + [(f"{side}Holes{n}", f"{side} {label}") for side in ("Left", "Right", "Top", "Bottom")
                              for n, label in (("2", "2 Holes"), ("3", "3 Holes"), ("4", "4 Holes"),
                                               ("Multi", "Multiple Holes"))] + \
        [(f"MixSizeHoles{n}", f"Mixed Sizes {n} Holes") for n in (2, 3, 4)]

JA = {
    "Automatic": "自動", "Bypass Tray": "手差しトレイ", "Interposer": "インターポーザー", "Use Job Setting": "ジョブの設定に従う",
    "Stock": "ストック", "Follow System Setting": "システム設定に従う", "On": "オン", "Off": "オフ",
    "Paper Size": "用紙サイズ", "Paper Region": "用紙領域", "Paper Source": "給紙元", "Paper Type": "用紙種類",
    "Plain (64-105 g/m²)": "普通紙 (64-105 g/m²)", "Recycled": "再生紙", "Bond": "ボンド紙",
    "Heavyweight 1 (106-176 g/m²)": "厚紙1 (106-176 g/m²)", "Heavyweight 2 (177-256 g/m²)": "厚紙2 (177-256 g/m²)",
    "Heavyweight 3 (257-350 g/m²)": "厚紙3 (257-350 g/m²)", "Coated": "コート紙", "Tab Stock": "タブ紙",
    "Transparency": "OHPフィルム", "Envelope": "封筒", "Paper Weight": "坪量", "(%@-%@ g/m²)": "(%@-%@ g/m²)",
    "Orientation": "原稿の向き", "Portrait": "縦", "Landscape": "横", "Output Paper Size": "出力用紙サイズ",
    "Same as Original": "原稿と同じ", "Custom Size": "ユーザー定義サイズ", "Width (mm)": "幅 (mm)",
    "Length (mm)": "長さ (mm)", "Front Shift Across (mm)": "表面の横方向シフト (mm)",
    "Front Shift Along (mm)": "表面の縦方向シフト (mm)", "Back Shift Across (mm)": "裏面の横方向シフト (mm)",
    "Back Shift Along (mm)": "裏面の縦方向シフト (mm)", "Front Scale Across (%)": "表面の横方向倍率 (%)",
    "Front Scale Along (%)": "表面の縦方向倍率 (%)", "Back Scale Across (%)": "裏面の横方向倍率 (%)",
    "Back Scale Along (%)": "裏面の縦方向倍率 (%)", "Paper": "用紙", "Trays": "トレイ", "Output": "排紙",
    "Tray": "トレイ", "Stock Name": "ストック名", "Cover Tray": "表紙トレイ", "Front Blank Sheet Tray": "前白紙トレイ",
    "Front Blank Sheet Stock": "前白紙のストック名", "Back Blank Sheet Tray": "後白紙トレイ",
    "Back Blank Sheet Stock": "後白紙のストック名", "Separator Tray": "合紙トレイ", "Separator Stock": "合紙のストック名",
    "Separator Feeder": "合紙フィーダー", "Output Stacker": "排紙スタッカー", "Creases": "筋入れ数",
    "Crease 1 Position (mm)": "筋1の位置 (mm)", "Crease 2 Position (mm)": "筋2の位置 (mm)",
    "Crease 3 Position (mm)": "筋3の位置 (mm)", "Crease 4 Position (mm)": "筋4の位置 (mm)",
    "Crease 5 Position (mm)": "筋5の位置 (mm)", "Crease 1 Direction": "筋1の方向", "Crease 2 Direction": "筋2の方向",
    "Crease 3 Direction": "筋3の方向", "Crease 4 Direction": "筋4の方向", "Crease 5 Direction": "筋5の方向",
    "Crease 1 Pressure": "筋1の圧力", "Crease 2 Pressure": "筋2の圧力", "Crease 3 Pressure": "筋3の圧力",
    "Crease 4 Pressure": "筋4の圧力", "Crease 5 Pressure": "筋5の圧力", "Mountain": "山折り", "Valley": "谷折り",
    "Level 1": "レベル1", "Level 2": "レベル2", "Level 3": "レベル3", "Level 4": "レベル4", "Level 5": "レベル5",
    "None": "なし", "Top and Tail Finished Size (mm)": "天地仕上がりサイズ (mm)",
    "Top and Tail Front Cut (mm)": "天地の前断ち量 (mm)", "Top and Tail Rear Cut (mm)": "天地の後断ち量 (mm)",
    "Trimmed Size (mm)": "トリマー仕上がりサイズ (mm)", "Trim Cut (mm)": "トリマー断ち量 (mm)",
    "Record Division": "レコード分割", "By Pages": "ページ単位", "By Sets": "部単位", "Records of Fixed Size": "レコードサイズを指定",
    "Sheets per Record": "レコードあたりの枚数", "Layout": "レイアウト", "Imposition": "面付け", "Template": "テンプレート",
    "N-up": "Nアップ", "Booklet": "製本", "Imposition Template": "面付けテンプレート", "Not Selected": "指定なし",
    "First Sheet Tray": "1枚目のトレイ", "First Sheet Stock": "1枚目のストック名", "Automatic Two-Sided": "自動両面",
    "Rotation": "回転", "Pages per Sheet": "1枚あたりのページ数", "Fit to Sheet": "用紙に合わせる",
    "Page Order": "ページ順", "Z Order": "Z順", "N Order": "N順", "Fascicles": "分冊", "Split into Fascicles": "分冊する",
    "Sheets per Fascicle": "分冊あたりの枚数", "Binding": "綴じ方向", "Left Binding": "左綴じ", "Right Binding": "右綴じ",
    "Creep Offset (mm)": "クリープ補正量 (mm)", "Variable Data": "可変データ", "Form Overlay": "フォーム合成",
    "Use a Form": "フォームを使う", "Form": "フォーム", "Form Shift Across (mm)": "フォームの横方向シフト (mm)",
    "Form Shift Along (mm)": "フォームの縦方向シフト (mm)", "Page Numbering": "ページ番号", "Use a Template": "テンプレートを使う",
    "Page Numbering Template": "ページ番号テンプレート", "Watermark": "透かし", "Watermark Name": "透かしの名前",
    "Stamps": "スタンプ", "Note": "注記", "Note File": "注記ファイル", "Custom Note": "カスタム注記",
    "Custom Note File": "カスタム注記ファイル", "Comment": "コメント", "Comment Text": "コメント文字列", "Font": "フォント",
    "Colour": "カラー", "Colour Mode": "カラーモード", "Colour, Enhanced Black": "カラー (黒強調)", "Grayscale": "グレースケール",
    "RGB Colour Correction": "RGB色補正", "Automatic sRGB Correction": "sRGB自動補正", "sRGB Correction Type": "sRGB自動補正の種類",
    "Adjust": "調整", "People": "人物", "Scenery": "風景", "On-Site Photo": "現場写真", "Adobe RGB": "Adobe RGB",
    "sRGB, Automatic": "sRGB 自動", "sRGB, People": "sRGB 人物", "sRGB, Scenery": "sRGB 風景",
    "sRGB, On-Site Photo": "sRGB 現場写真", "Colour Profile": "カラープロファイル", "No Profile": "プロファイルなし",
    "Spot Colours": "特色", "Use Spot Colour Table": "特色テーブルを使う", "Device Link": "デバイスリンク",
    "Calibration": "キャリブレーション", "Printer Default": "プリンターの既定", "Image Quality": "画質",
    "Printer Mode": "プリンターモード", "600 dpi": "600 dpi", "1200 dpi": "1200 dpi",
    "Image Setting for Text": "文字の画質設定", "Image Setting for Text (1200 dpi)": "文字の画質設定 (1200 dpi)",
    "Graphics Screen": "グラフィックスのスクリーン", "Graphics Screen (1200 dpi)": "グラフィックスのスクリーン (1200 dpi)",
    "Dot 150": "網点 150", "Dot 200": "網点 200", "Line 200": "万線 200", "Graphics Treatment": "グラフィックス処理",
    "System Setting": "システム設定", "As Image": "イメージとして", "As Text": "文字として", "Outline Emphasis": "輪郭強調",
    "Level 0": "レベル0", "Minimum Line Width (mm)": "最小線幅 (mm)", "Image Adjustment": "イメージ調整",
    "Image Curve": "イメージのカーブ", "Text Adjustment": "文字調整", "Text Density Profile": "文字の濃度プロファイル",
    "Job": "ジョブ", "Secure Print": "セキュリティ印刷", "Password": "パスワード", "Resource Password": "リソースパスワード",
    "Authentication Password": "認証パスワード", "Notify by Mail When Done": "終了時にメールで通知", "Mail Address": "メールアドレス",
    "Physical Pages": "物理ページ", "All Pages": "すべて", "Page Range": "ページ範囲", "Pages": "ページ",
    "Logical Pages": "論理ページ", "Job Folder": "ジョブフォルダー", "Common": "共通", "Save as File": "ファイル保存",
    "Do Not Save": "保存しない", "Use Bypass Tray Automatically": "自動で手差しトレイを使う", "Centre Printing": "センタリング印刷",
    "Staple": "ステープル", "Punch": "パンチ", "Fold": "折り", "Output Tray": "排紙トレイ", "Offset Stacking": "オフセット排紙",
    "Each Job": "ジョブごと", "Each Set": "部ごと", "Finisher Top Tray": "フィニッシャートップトレイ",
    "Stacker Top Tray": "スタッカートップトレイ", "Stacker Top Tray 2": "スタッカートップトレイ2", "Finisher Tray": "フィニッシャートレイ",
    "Stacker Tray": "スタッカートレイ", "Stacker Tray 2": "スタッカートレイ2", "Stacker Tray, Auto Change": "スタッカートレイ (自動切替)",
    "External Finisher": "外部フィニッシャー", "Mixed Sizes": "混載", "2 Holes": "2穴", "3 Holes": "3穴", "4 Holes": "4穴",
    "Multiple Holes": "多穴",
}

# ---------------------------------------------------------------------------
# Descriptions

CONTROLS = {}  # option key -> description (pane controls and children)


def choices(pairs):
    return [{"choice": value, "text": text} for value, text in pairs]


def add(key, kind, label, **extra):
    description = {"mainKeyword": key, "control_type": kind, "text": label}
    description.update(extra)
    CONTROLS[key] = description
    return description


def popup(key, label, pairs, default, **extra):
    return add(key, "PopupButton", label, choices=choices(pairs), default=default, **extra)


def check(key, label, default="False", **extra):
    return add(key, "CheckBox", label, choices=choices(ON_OFF), default=default, defchoice=default, **extra)


def number(key, label, minimum, maximum, default=None, **extra):
    if default is not None:
        extra["default"] = default
    return add(key, "TextField_number", label, min=minimum, max=maximum, **extra)


def text(key, label, max_digit, **extra):
    return add(key, "TextField_text", label, max_digit=max_digit, **extra)


def enables(values, on_values, keys):
    """A condition: each value enables the keys when it is one of on_values."""
    return {value: {k: value in on_values for k in keys} for value in values}


def listed(key, label, empty_label, **extra):
    """A pop-up whose entries come from a resource list; "" means none chosen."""
    return popup(key, label, [("", empty_label)], "", **extra)


# Paper
popup("PageSize", "Paper Size", PAPER_SIZES, "A4",
      cooperation={size: {"PageRegion": size} for size, _ in PAPER_SIZES})
popup("PageRegion", "Paper Region", PAPER_SIZES, "A4")
popup("InputSlot", "Paper Source", INPUT_SLOTS, "AutoSelect")
# Tab stock lives in the interposer; the tray pane then names the paper source.
popup("TNMediaType", "Paper Type", MEDIA_TYPES, "Plain", cooperation={"Tab": {"TNInputSlot": "TrayInterposer"}})
number("MediaTypeWeightValue", "Paper Weight", "52", "350", "80", desc_text="(%@-%@ g/m²)")
add("DocumentOrientation", "RadioButton", "Orientation", choices=choices([("Portrait", "Portrait"),
                                                                           ("Landscape", "Landscape")]),
    default="Portrait")
popup("ChgPrintPaperSizeType", "Output Paper Size",
      [("NoChange", "Same as Original"), ("Custom", "Custom Size")] + [(s, s) for s in CHANGE_SIZES[2:]], "NoChange",
      condition=enables(CHANGE_SIZES, {"Custom"}, ["ChgPrintPaperSizeWidth", "ChgPrintPaperSizeLength"]))
number("ChgPrintPaperSizeWidth", "Width (mm)", "100.00", "330.20", "210.00")
number("ChgPrintPaperSizeLength", "Length (mm)", "148.00", "660.40", "297.00")
for side in ("Front", "Back"):
    for axis, word in (("Width", "Across"), ("Length", "Along")):
        number(f"PrintPosition{side}{axis}", f"{side} Shift {word} (mm)", "-10.00", "10.00", "0.00")
        number(f"PrintPosition{side}{axis}Mag", f"{side} Scale {word} (%)", "95.0", "105.0", "100.0")

# Trays (Finishing in the role Tray)
TRAY_VALUES = [v for v, _ in PPD_TRAYS]
popup("TNInputSlot", "Tray", PPD_TRAYS, "TrayAuto", other_controls=["StockName"],
      condition=enables(TRAY_VALUES, {"TrayStock"}, ["StockName"]),
      cooperation={tray: {"InputSlot": slot} for tray, slot in INPUT_SLOT_OF_TRAY.items()})
text("StockName", "Stock Name", 64)
popup("CoverPageTray", "Cover Tray", PPD_TRAYS, "TrayJobSameTray")
for tray, stock, label, stock_label in (
        ("BlankPapersFrontTray", "BlankPapersFrontStockName", "Front Blank Sheet Tray", "Front Blank Sheet Stock"),
        ("BlankPapersBackTray", "BlankPapersBackStockName", "Back Blank Sheet Tray", "Back Blank Sheet Stock"),
        ("SeparatorsTray", "SeparatorsStockName", "Separator Tray", "Separator Stock"),
        ("Imposition1stTray", "Imposition1stStockName", "First Sheet Tray", "First Sheet Stock")):
    popup(tray, label, PPD_TRAYS, "TrayJobSameTray", condition=enables(TRAY_VALUES, {"TrayStock"}, [stock]))
    text(stock, stock_label, 64)
listed("SeparatorsFeeder", "Separator Feeder", "Automatic")

# Output (Finishing in the role Output)
listed("OutputStacker", "Output Stacker", "Automatic")
CREASE_KEYS = [f"Crease{part}{n}" for n in range(1, 6) for part in ("Position", "Direction", "PressureLevel")]
popup("CreaseNum", "Creases", [(str(n), "None" if n == 0 else str(n)) for n in range(6)], "0",
      condition={str(count): {key: int(key[-1]) <= count for key in CREASE_KEYS} for count in range(6)},
      conflict={"__GREATER__:0": {"TNMediaType": {"Transparency": {"restore": "Plain"},
                                                  "Envelope": {"restore": "Plain"}}}})
for n in range(1, 6):
    number(f"CreasePosition{n}", f"Crease {n} Position (mm)", "0.00", "660.40", "0.00")
    popup(f"CreaseDirection{n}", f"Crease {n} Direction", [("Mountain", "Mountain"), ("Valley", "Valley")], "Valley")
    popup(f"CreasePressureLevel{n}", f"Crease {n} Pressure", [(f"Level{i}", f"Level {i}") for i in range(1, 6)],
          "Level3")
number("TopAndTailTrimFinishSize", "Top and Tail Finished Size (mm)", "100.00", "660.40", "297.00")
number("TopAndTailTrimFrontCutSize", "Top and Tail Front Cut (mm)", "0.00", "30.00", "0.00")
number("TopAndTailTrimRearCutSize", "Top and Tail Rear Cut (mm)", "0.00", "30.00", "0.00")
number("TrimmerFinishedSize", "Trimmed Size (mm)", "100.00", "330.20", "210.00")
number("TrimmerCutSize", "Trim Cut (mm)", "0.00", "30.00", "0.00")
popup("RecordDiv", "Record Division", [("Off", "Off"), ("Pages", "By Pages"), ("Sets", "By Sets")], "Off",
      condition=enables(["Off", "Pages", "Sets"], {"Pages", "Sets"}, ["RecordSpec"]))
check("RecordSpec", "Records of Fixed Size", other_controls=["RecordSpecNumber"], other_controls_enable_choice="True")
number("RecordSpecNumber", "Sheets per Record", "1", "9999")

# Layout
MODES = [("Off", "Off"), ("Template", "Template"), ("Nup", "N-up"), ("Booklet", "Booklet")]
TEMPLATE_KEYS = ["ImpositionTemplate", "Imposition1stTray", "RotationAngle"]
NUP_KEYS = ["ImpositionNup_NumOfPages", "ImpositionNup_Fitting", "NupLayout", "FascicleMode"]
BOOKLET_KEYS = ["ImpositionBooklet_LayoutBaseFile", "ImpositionBooklet_CreepTotalOffset",
                "ImpositionBooklet_Fitting"]
layout_condition = {mode: {**{k: mode == "Template" for k in TEMPLATE_KEYS}, **{k: mode == "Nup" for k in NUP_KEYS},
                           **{k: mode == "Booklet" for k in BOOKLET_KEYS}} for mode, _ in MODES}
popup("ImpositionMode_ImpositionCustomMode", "Imposition", MODES, "Off", condition=layout_condition,
      cooperation={"Booklet": {"ImpositionAutoDuplex": "True"}, "Nup": {"ImpositionAutoDuplex": "False"}},
      conflict={"Booklet": {"TNMediaType": {"Envelope": {"restore": {"TNMediaType": "Plain"}},
                                            "Transparency": {"restore": {"TNMediaType": "Plain"}}}}})
listed("ImpositionTemplate", "Imposition Template", "Not Selected")
check("ImpositionAutoDuplex", "Automatic Two-Sided")
popup("RotationAngle", "Rotation", [("Rotate0", "0°"), ("Rotate90", "90°"), ("Rotate180", "180°"),
                                    ("Rotate270", "270°")], "Rotate0")
popup("ImpositionNup_NumOfPages", "Pages per Sheet", [(p, p.replace("up", "-up")) for p in
                                                      ("2up", "4up", "8up", "16up", "32up")], "2up")
check("ImpositionNup_Fitting", "Fit to Sheet")
popup("NupLayout", "Page Order", [("Z", "Z Order"), ("N", "N Order")], "Z")
popup("FascicleMode", "Fascicles", [("None", "None"), ("Fascicle", "Split into Fascicles")], "None",
      condition=enables(["None", "Fascicle"], {"Fascicle"}, ["NumberOfFascicle"]))
number("NumberOfFascicle", "Sheets per Fascicle", "1", "100", "16")
add("ImpositionBooklet_LayoutBaseFile", "RadioButton", "Binding",
    choices=choices([("Left", "Left Binding"), ("Right", "Right Binding")]), default="Left")
number("ImpositionBooklet_CreepTotalOffset", "Creep Offset (mm)", "0.00", "5.00", "0.00")
check("ImpositionBooklet_Fitting", "Fit to Sheet")
FORM_MODES = [("Off", "Off"), ("UseForm", "Use a Form")]
PAGINATION_MODES = [("Off", "Off"), ("Template", "Use a Template")]
for prefix in ("Imposition", ""):
    popup(f"{prefix}VariablePrintMode", "Form Overlay", FORM_MODES, "Off",
          condition=enables(["Off", "UseForm"], {"UseForm"}, [f"{prefix}FormName"]))
    listed(f"{prefix}FormName", "Form", "Not Selected")
    number(f"{prefix}FormPositionWidth", "Form Shift Across (mm)", "-100.00", "100.00", "0.00")
    number(f"{prefix}FormPositionLength", "Form Shift Along (mm)", "-100.00", "100.00", "0.00")
    popup(f"{prefix}PaginationMode", "Page Numbering", PAGINATION_MODES, "Off",
          condition=enables(["Off", "Template"], {"Template"}, [f"{prefix}PaginationTemplate"]))
    listed(f"{prefix}PaginationTemplate", "Page Numbering Template", "Not Selected")
    check(f"{prefix}WaterMark", "Watermark",
          condition=enables(["True", "False"], {"True"}, [f"{prefix}WaterMarkName"]))
    listed(f"{prefix}WaterMarkName", "Watermark Name", "Not Selected")

# Stamps: any of the three memos needs the font
for key, label, file_key, file_label in (("OptionMemo", "Note", "OptionMemoFile", "Note File"),
                                         ("UserDefineMemo", "Custom Note", "UserDefineMemoFile", "Custom Note File"),
                                         ("MemoComment", "Comment", "MemoCommentContent", "Comment Text")):
    check(key, label, condition=enables(["True", "False"], {"True"}, [file_key]),
          logical_sum_condition={"True": {"MemoFont": True}, "False": {"MemoFont": False}})
listed("OptionMemoFile", "Note File", "Not Selected")
listed("UserDefineMemoFile", "Custom Note File", "Not Selected")
text("MemoCommentContent", "Comment Text", 128)
popup("MemoFont", "Font", [("Courier", "Courier")], "Courier")

# Colour
SRGB = [("None", "None"), ("sRGB", "sRGB"), ("RGB", "RGB"), ("AdobeRGB", "Adobe RGB"),
        ("sRGBAutoAdjust", "sRGB, Automatic"), ("sRGBAutoPerson", "sRGB, People"),
        ("sRGBAutoScene", "sRGB, Scenery"), ("sRGBAutoOnSitePhoto", "sRGB, On-Site Photo")]
AUTO_TYPES = {"sRGBAutoAdjust": "Adjust", "sRGBAutoPerson": "Person", "sRGBAutoScene": "Scene",
              "sRGBAutoOnSitePhoto": "OnSitePhoto"}
RGB_KEYS = ["TNRGBColorCorrect", "TNSRGBAuto", "TNSRGBAutoType"]
popup("ColorModel", "Colour Mode", [("CMYK1", "Colour"), ("CMYK2", "Colour, Enhanced Black"), ("Gray", "Grayscale")],
      "CMYK1", hide={mode: {k: mode == "Gray" for k in RGB_KEYS + ["SpotColor"]} for mode in ("CMYK1", "CMYK2", "Gray")})
popup("TNRGBColorCorrect", "RGB Colour Correction", SRGB, "sRGB",
      cooperation={v: ({"TNSRGBAuto": "True", "TNSRGBAutoType": AUTO_TYPES[v]} if v in AUTO_TYPES
                       else {"TNSRGBAuto": "False"}) for v, _ in SRGB})
check("TNSRGBAuto", "Automatic sRGB Correction")
popup("TNSRGBAutoType", "sRGB Correction Type", [("Adjust", "Adjust"), ("Person", "People"), ("Scene", "Scenery"),
                                                 ("OnSitePhoto", "On-Site Photo")], "Adjust")
popup("ColorProfile", "Colour Profile", [("None", "No Profile")], "None")
check("SpotColor", "Use Spot Colour Table")
listed("DeviceLinkName", "Device Link", "None")
listed("CalibrationFile", "Calibration", "Printer Default")

# Image quality
HIGH = ["IQImageSettingToText1200dpi", "IndividualGraphicsScreen1200dpi"]
LOW = ["IQImageSettingToText", "IndividualGraphicsScreen"]
popup("PrinterMode", "Printer Mode", [("Contone600dpi", "600 dpi"), ("Contone1200dpi", "1200 dpi")], "Contone1200dpi",
      hide={"Contone600dpi": {**{k: True for k in HIGH}, **{k: False for k in LOW}},
            "Contone1200dpi": {**{k: False for k in HIGH}, **{k: True for k in LOW}}})
popup("IQImageSettingToText1200dpi", "Image Setting for Text (1200 dpi)", [("Off", "Off"), ("On", "On")], "Off")
popup("IQImageSettingToText", "Image Setting for Text", [("Off", "Off"), ("On", "On")], "Off")
popup("IndividualGraphicsScreen1200dpi", "Graphics Screen (1200 dpi)", SCREENS, "Auto")
popup("IndividualGraphicsScreen", "Graphics Screen", SCREENS, "Auto")
popup("GraphicsTreatmentEx", "Graphics Treatment", [("System", "System Setting"), ("JobImage", "As Image"),
                                                    ("JobText", "As Text")], "System")
popup("OutlineEmphasisLevel", "Outline Emphasis", [(f"Emphasis{n}", f"Level {n}") for n in range(4)], "Emphasis0")
number("MinimumLineWidthValue", "Minimum Line Width (mm)", "0.000", "1.000", "0.100")
check("ImageUserAdjust", "Image Adjustment", condition=enables(["True", "False"], {"True"}, ["ImageUserAdjustName"]))
listed("ImageUserAdjustName", "Image Curve", "Not Selected")
check("TextUserAdjust", "Text Adjustment", condition=enables(["True", "False"], {"True"}, ["TextUserAdjustName"]))
listed("TextUserAdjustName", "Text Density Profile", "Not Selected")

# Job
check("SecurityPrint", "Secure Print", other_controls=["SecurityPrintPassword"], other_controls_enable_choice="True",
      unrestorable_conflict={"True": {"TNSaveFile": {v: {"message": "Alert_SecurePrintNotSaved"}
                                                     for v, _ in SAVE_FILES if v != "None"}}})
add("SecurityPrintPassword", "SecureTextField_text", "Password", max_digit=8, text_type="ASCII")
add("RscPassword", "SecureTextField_text", "Resource Password", max_digit=16, text_type="ASCII")
add("AuthJobPassword", "SecureTextField_text", "Authentication Password", max_digit=16, text_type="ASCII")
check("MailNotifyJobEnd", "Notify by Mail When Done", other_controls=["MailAddress"],
      other_controls_enable_choice="True")
text("MailAddress", "Mail Address", 256, text_type="EMAIL")
for kind in ("Physical", "Logical"):
    popup(f"{kind}PageRangeMode", f"{kind} Pages", [("All", "All Pages"), ("Appoint", "Page Range")], "All",
          condition=enables(["All", "Appoint"], {"Appoint"}, [f"{kind}PageRange"]))
    text(f"{kind}PageRange", "Pages", 256, text_type="NUMOFPAGE")
popup("JobFolderName", "Job Folder", [("", "Common")], "")
popup("TNSaveFile", "Save as File", SAVE_FILES, "None")

# The main panel's own keys (built by the main panel from MainPanel.plist).
MAIN_KEYS = ["AutoTraySettingToBypass", "PagePrintOnCenter", "StapleMode", "Punch_PunchHoles", "Fold", "OutputTray",
             "OffsetMode"]
check("AutoTraySettingToBypass", "Use Bypass Tray Automatically")
check("PagePrintOnCenter", "Centre Printing")
popup("StapleMode", "Staple", [("None", "Off"), ("TopLeftCorner", "1 Staple, Top Left"),
                               ("TopRightCorner", "1 Staple, Top Right"), ("BottomLeftCorner", "1 Staple, Bottom Left"),
                               ("BottomRightCorner", "1 Staple, Bottom Right"),
                               ("MixSizeCorner", "1 Staple, Mixed Sizes"), ("TopEdge", "2 Staples, Top"),
                               ("BottomEdge", "2 Staples, Bottom"), ("LeftEdge", "2 Staples, Left"),
                               ("RightEdge", "2 Staples, Right"), ("MixSizeEdge", "2 Staples, Mixed Sizes"),
                               ("SaddleInside", "Saddle Stitch, Print Inside"),
                               ("SaddleOutside", "Saddle Stitch, Print Outside"), ("Saddle", "Saddle Stitch"),
                               ("TopCenter", "1 Staple, Top Centre"), ("BottomCenter", "1 Staple, Bottom Centre"),
                               ("LeftCenter", "1 Staple, Left Centre"), ("RightCenter", "1 Staple, Right Centre"),
                               ("TopEdge4", "4 Staples, Top"), ("BottomEdge4", "4 Staples, Bottom"),
                               ("LeftEdge4", "4 Staples, Left"), ("RightEdge4", "4 Staples, Right")], "None")
popup("Punch_PunchHoles", "Punch", PUNCH, "None")
popup("Fold", "Fold", [("None", "Off"), ("BifoldInside", "Half Fold, Print Inside"),
                       ("BifoldOutside", "Half Fold, Print Outside"), ("Bifold", "Half Fold"),
                       ("ZfoldRightBind", "Z-Fold, Right Binding"), ("ZfoldLeftBind", "Z-Fold, Left Binding"),
                       ("MixSizeZfold", "Z-Fold, Mixed Sizes"), ("C_TrifoldInside", "Letter Fold, Print Inside"),
                       ("C_TrifoldOutside", "Letter Fold, Print Outside"),
                       ("Z_TrifoldInside", "Z-Tri-Fold, Print Inside"),
                       ("Z_TrifoldOutside", "Z-Tri-Fold, Print Outside")], "None")
popup("OutputTray", "Output Tray", [("Auto", "Automatic"), ("D3finishertoptray", "Finisher Top Tray"),
                                    ("Stackertoptray", "Stacker Top Tray"), ("Stackertoptray2", "Stacker Top Tray 2"),
                                    ("D3finishertray", "Finisher Tray"), ("Stackertray", "Stacker Tray"),
                                    ("Stackertray2", "Stacker Tray 2"), ("Autochange", "Stacker Tray, Auto Change"),
                                    ("Documentfinishing", "External Finisher")], "Auto")
popup("OffsetMode", "Offset Stacking", [("None", "Off"), ("OffsetJob", "Each Job"), ("OffsetSet", "Each Set")], "None")

# The tray-selection windows' keys (bound by the windows from MainPanel.plist).
# The paper-type values join the paper type, tab stock, coating, preprinted,
# drilled and custom paper number; the option conversion splits them.
PAPER_TYPE_BYPASS = ("PaperTypeBypass_MediaTypeTabbedBypass_MediaTypeCoatingMaterialBypass_"
                     "MediaTypePreprintedBypass_MediaTypeDrilledBypass_PaperTypeCustomNumberBypass")
TRAY_KEYS = ["PaperTypeD", "PaperTypeCustomName", "MediaTypeSequence", "PaperColor", "PaperColorCustomName",
             "MediaTypeWeight", PAPER_TYPE_BYPASS, "MediaTypeSequenceBypass", "PaperColorBypass",
             "MediaTypeWeightBypass"]
JOINED_PAPER_TYPES = [("Plain_False_None_False_False_0", "Plain (64-105 g/m²)"),
                      ("Recycled_False_None_False_False_0", "Recycled"),
                      ("Bond_False_None_False_False_0", "Bond"),
                      ("Thick1_False_None_False_False_0", "Heavyweight 1 (106-176 g/m²)"),
                      ("Coated_False_Gloss_False_False_0", "Coated"),
                      ("Tab_True_None_False_False_0", "Tab Stock")]
PAPER_COLORS = [("White", "White"), ("Yellow", "Yellow"), ("Blue", "Blue"), ("Pink", "Pink"), ("Green", "Green")]
WEIGHTS = [("Auto", "Automatic"), ("Weight1", "64-105 g/m²"), ("Weight2", "106-176 g/m²"),
           ("Weight3", "177-256 g/m²"), ("Weight4", "257-350 g/m²")]
popup("PaperTypeD", "Paper Type", JOINED_PAPER_TYPES, JOINED_PAPER_TYPES[0][0])
text("PaperTypeCustomName", "Custom Paper Name", 64)
text("MediaTypeSequence", "Media Sequence", 3)
popup("PaperColor", "Paper Colour", PAPER_COLORS + [("StockCustom", "Custom Colour")], "White",
      condition=enables([v for v, _ in PAPER_COLORS] + ["StockCustom"], {"StockCustom"}, ["PaperColorCustomName"]))
text("PaperColorCustomName", "Custom Colour Name", 64)
popup("MediaTypeWeight", "Paper Weight", WEIGHTS, "Auto")
popup(PAPER_TYPE_BYPASS, "Bypass Tray Paper Type",
      JOINED_PAPER_TYPES, JOINED_PAPER_TYPES[0][0])
text("MediaTypeSequenceBypass", "Media Sequence", 3)
popup("PaperColorBypass", "Paper Colour", PAPER_COLORS, "White")
popup("MediaTypeWeightBypass", "Paper Weight", WEIGHTS, "Auto")

# ---------------------------------------------------------------------------
# Panes: layout items are option keys, ("tabs", [(label, items), ...]) or
# ("profilePopup",). "lists": option key -> (list name, title field, value
# field, keep the description's choices first).

RESOURCE = lambda name: (name, 0, 0, True)  # noqa: E731  [name, comment, date]

PANES = [
    {"name": "Paper", "title": "Paper", "layout": [
        "PageSize", "PageRegion", "InputSlot", "TNMediaType", "MediaTypeWeightValue", "DocumentOrientation",
        "ChgPrintPaperSizeType", "ChgPrintPaperSizeWidth", "ChgPrintPaperSizeLength",
        "PrintPositionFrontWidth", "PrintPositionFrontLength", "PrintPositionBackWidth", "PrintPositionBackLength",
        "PrintPositionFrontWidthMag", "PrintPositionFrontLengthMag", "PrintPositionBackWidthMag",
        "PrintPositionBackLengthMag"]},
    {"name": "Finishing", "roles": {
        "Tray": {"title": "Trays", "layout": [
            "TNInputSlot", "CoverPageTray", "BlankPapersFrontTray", "BlankPapersFrontStockName",
            "BlankPapersBackTray", "BlankPapersBackStockName", "SeparatorsTray", "SeparatorsStockName",
            "SeparatorsFeeder"],
            "lists": {"SeparatorsFeeder": ("FeederInfoList", 0, 0, True)}},
        "Output": {"title": "Output", "layout": [
            "OutputStacker", "CreaseNum"] + [f"Crease{p}{n}" for n in range(1, 6)
                                             for p in ("Position", "Direction", "PressureLevel")] + [
            "TopAndTailTrimFinishSize", "TopAndTailTrimFrontCutSize", "TopAndTailTrimRearCutSize",
            "TrimmerFinishedSize", "TrimmerCutSize", "RecordDiv", "RecordSpec"],
            "lists": {"OutputStacker": ("StackerInfoList", 0, 0, True)}}}},
    {"name": "Layout", "title": "Layout", "layout": [
        "ImpositionMode_ImpositionCustomMode",
        ("tabs", [("Template", ["ImpositionTemplate", "Imposition1stTray", "Imposition1stStockName",
                                "ImpositionAutoDuplex", "RotationAngle"]),
                  ("N-up", ["ImpositionNup_NumOfPages", "ImpositionNup_Fitting", "NupLayout", "FascicleMode",
                            "NumberOfFascicle"]),
                  ("Booklet", ["ImpositionBooklet_LayoutBaseFile", "ImpositionBooklet_CreepTotalOffset",
                               "ImpositionBooklet_Fitting"]),
                  ("Variable Data", [("tabs", [
                      ("Form", ["ImpositionVariablePrintMode", "ImpositionFormName", "ImpositionFormPositionWidth",
                                "ImpositionFormPositionLength"]),
                      ("Page Numbering", ["ImpositionPaginationMode", "ImpositionPaginationTemplate",
                                          "ImpositionWaterMark", "ImpositionWaterMarkName"])])])])],
     "lists": {"ImpositionTemplate": RESOURCE("JobResource-IMPOSITION"),
               "ImpositionFormName": RESOURCE("JobResource-FORM"),
               "ImpositionPaginationTemplate": RESOURCE("JobResource-PAGENATION"),
               "ImpositionWaterMarkName": RESOURCE("JobResource-WATERMARK")}},
    {"name": "Stamp", "title": "Stamps", "layout": [
        "VariablePrintMode", "FormName", "FormPositionWidth", "FormPositionLength", "PaginationMode",
        "PaginationTemplate", "WaterMark", "WaterMarkName", "OptionMemo", "OptionMemoFile", "UserDefineMemo",
        "UserDefineMemoFile", "MemoComment", "MemoCommentContent", "MemoFont"],
     "lists": {"FormName": RESOURCE("JobResource-FORM"), "PaginationTemplate": RESOURCE("JobResource-PAGENATION"),
               "WaterMarkName": RESOURCE("JobResource-WATERMARK"), "OptionMemoFile": RESOURCE("JobResource-NOTE"),
               "UserDefineMemoFile": RESOURCE("JobResource-CUSTOM_NOTE"), "MemoFont": ("Font", 0, 1, False)}},
    {"name": "Color", "title": "Colour", "class": "ComTavRinKZ2M4_PluginColorPane", "layout": [
        "ColorModel", "TNRGBColorCorrect", "TNSRGBAuto", "TNSRGBAutoType", "ColorProfile", ("profilePopup",),
        "SpotColor", "DeviceLinkName", "CalibrationFile"],
     "lists": {"DeviceLinkName": RESOURCE("DeviceLinkFile"), "CalibrationFile": RESOURCE("CalibFile")},
     "profile": {"key": "ColorProfile", "max": 5, "format": "Profile%d"},
     "strings": {"Profile": ("Profile ", "プロファイル ")}},
    {"name": "Quality", "title": "Image Quality", "layout": [
        "PrinterMode", "IQImageSettingToText1200dpi", "IQImageSettingToText", "IndividualGraphicsScreen1200dpi",
        "IndividualGraphicsScreen", "GraphicsTreatmentEx", "OutlineEmphasisLevel", "MinimumLineWidthValue",
        "ImageUserAdjust", "ImageUserAdjustName", "TextUserAdjust", "TextUserAdjustName"],
     "lists": {"ImageUserAdjustName": RESOURCE("UserTrcProfile"),
               "TextUserAdjustName": RESOURCE("DensityAdjustProfile")}},
    {"name": "Job", "title": "Job", "layout": [
        "SecurityPrint", "RscPassword", "AuthJobPassword", "MailNotifyJobEnd", "PhysicalPageRangeMode",
        "PhysicalPageRange", "LogicalPageRangeMode", "LogicalPageRange", "JobFolderName", "TNSaveFile"],
     "lists": {"JobFolderName": ("JobFolder", 0, 1, False)}},
]

PANES_TREE = {"items": [
    {"itemName": "PaperAndTrays", "items": [
        {"bundleName": "Paper"},
        {"bundleName": "Finishing+Tray",
         "dependency": {"mainKeyword": "TNInputSlot", "TNMediaType": {"bundleName": "Paper"},
                        "InputSlot": {"bundleName": "Paper"}}}]},
    {"bundleName": "Finishing+Output",
     "dependency": {"mainKeyword": "CreaseNum", "TNMediaType": {"bundleName": "Paper"}}},
    {"bundleName": "Layout",
     "dependency": {"mainKeyword": "ImpositionMode_ImpositionCustomMode", "TNMediaType": {"bundleName": "Paper"},
                    "Imposition1stTray": {"bundleName": "Finishing+Tray"}}},
    {"bundleName": "Stamp"},
    {"bundleName": "Color"},
    {"bundleName": "Quality"},
    {"bundleName": "Job"},
    {"itemName": "CurrentSetting", "items": [
        {"itemName": "PaperAndTrays"}, {"itemName": "Finishing"}, {"itemName": "Layout"}, {"itemName": "Stamp"},
        {"itemName": "Color"}, {"itemName": "Quality"}, {"itemName": "Job"}]},
]}

# ---------------------------------------------------------------------------
# Writers

GAP = 4
WIDTH = 460


def frame(x, y, w, h):
    return [x, y, w, h]


def rows_height(description):
    """The height of a control's own rows, as the control computes it to stack its children."""
    kind, label = description["control_type"], description.get("text")
    grouped = description.get("isGroupMain") is False and "groupTitle" in description
    if kind == "CheckBox":
        height = 24 * ((label or "").count("\r") + 1 + (1 if grouped else 0))
    elif kind.startswith(("TextField", "SecureTextField")):
        height = (48 if grouped else 24) + (24 if label else 0)
    elif kind in ("PopupButton", "Slider"):
        height = 48 if label else 24
    elif kind == "RadioButton":
        height = 20 * len(description.get("choices", [])) + (24 if label else 0)
    elif kind == "DatePicker":
        height = 179 if label == "" else 203
    else:
        height = 0
    return height + 24 * description.get("blank_line_count", 0) if height else 0


def drawn_height(description):
    """How far below its top a control draws: a radio list's rows are 24
    points high, more than the 20 its stacking height counts per choice."""
    if description["control_type"] in ("RadioButton", "HRadioButton"):
        return 24 * len(description.get("choices", [])) + (24 if description.get("text") else 0)
    return rows_height(description)


def placeholder_height(key):
    """The height a placeholder needs for the control and the children it stacks below its rows."""
    description = CONTROLS[key]
    children = [CONTROLS[child] for child in description.get("other_controls", [])]
    if not children:
        return drawn_height(description)
    stacked = rows_height(description) + sum(rows_height(child) for child in children[:-1])
    return max(drawn_height(description), stacked + drawn_height(children[-1]))


def views(items, width):
    """Subviews for the items, laid from the top down in the order of the
    items, and the height they take."""
    placed, y = [], 8  # (item, distance of its top from the view's top, height)
    for item in items:
        if isinstance(item, str):
            height = placeholder_height(item)
            placed.append(({"class": "RVSLUI", "toolTip": item}, y, height, 10, width - 20))
            y += height + GAP
        elif item[0] == "profilePopup":
            # Hidden: the pane keeps its numbered profiles in it; it takes no row.
            placed.append(({"class": "PopUpButton", "id": "profilePopup", "hidden": True}, y - GAP - 24, 24, 10, 200))
        else:
            # The tab view's bezel takes 10 points on every side and its row of tabs 26 more at the top.
            tab_width = width - 20
            tab_items, inner_height = [], 0
            for index, (label, inner) in enumerate(item[1]):
                inner_views, height = views(inner, tab_width - 20)
                inner_height = max(inner_height, height)
                tab_items.append((index, label, inner_views, height))
            tabs = []
            for index, label, inner_views, height in tab_items:
                # Every tab is as high as the highest; its controls start at its top.
                for view in inner_views:
                    view["frame"][1] += inner_height - height
                tabs.append({"identifier": f"tab{index}", "label": label,
                             "view": {"class": "View", "frame": frame(0, 0, tab_width - 20, inner_height),
                                      "subviews": inner_views}})
            placed.append(({"class": "TabView", "items": tabs}, y, inner_height + 46, 10, tab_width))
            y += inner_height + 46 + GAP
    total = y + 4
    subviews = []
    for view, top, height, x, w in placed:
        view["frame"] = frame(x, total - top - height, w, height)
        subviews.append(view)
    return subviews, total


def keys_of(items):
    for item in items:
        if isinstance(item, str):
            yield item
        elif item[0] == "tabs":
            for _, inner in item[1]:
                yield from keys_of(inner)


def labels_of(description):
    yield description["text"]
    for choice in description.get("choices", []):
        yield choice["text"]
    if "desc_text" in description:
        yield description["desc_text"]


def write_plist(path, value):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        plistlib.dump(value, out, sort_keys=True)


def write_pane(pane, used_children):
    name = pane["name"]
    folder = os.path.join(ROOT, "product", "panes", name)
    roles = pane.get("roles") or {None: pane}
    info = {"CFBundleDevelopmentRegion": "en", "CFBundleExecutable": name,
            "CFBundleIdentifier": f"com.tavrin.kz2.psdriver.m4_plugin.pane.{name}", "CFBundleName": name,
            "CFBundlePackageType": "BNDL", "CFBundleShortVersionString": "1.0", "CFBundleVersion": "100",
            "NSPrincipalClass": pane.get("class", "ComTavRinKZ2M4_Plugin%sPane" % name),
            "TNPaneDescriptions": f"{name}Controls"}
    descriptions, labels, role_infos = {}, [], {}
    for role, part in roles.items():
        layout_name = name if role is None else f"{name}{role}"
        own = {"TNPaneName": part["title"], "TNPaneLayout": layout_name}
        if part.get("lists"):
            own["TNListPopups"] = {key: {"list": lst, "titleField": t, "valueField": v, "keepChoices": keep}
                                   for key, (lst, t, v, keep) in part["lists"].items()}
        if role is None:
            info.update(own)
        else:
            role_infos[role] = own
        subviews, height = views(part["layout"], WIDTH)
        write_plist(os.path.join(folder, "Resources", f"{layout_name}.layout"),
                    {"objects": [{"class": "View", "id": "paneView", "frame": frame(0, 0, WIDTH, height),
                                  "subviews": subviews}]})
        labels.append(part["title"])
        for key in keys_of(part["layout"]):
            description = CONTROLS[key]
            descriptions[key] = description
            labels.extend(labels_of(description))
            for child in description.get("other_controls", []):
                used_children.add(child)
                labels.extend(labels_of(CONTROLS[child]))
    if role_infos:
        info["TNPaneRoles"] = role_infos
    if "profile" in pane:
        info["TNProfilePopup"] = pane["profile"]
    write_plist(os.path.join(folder, "Info.plist"), info)
    write_plist(os.path.join(folder, "Resources", f"{name}Controls.plist"), descriptions)
    missing = sorted({label for label in labels if label not in JA and not is_name(label)})
    if missing:
        sys.exit(f"{name}: no Japanese text for {missing}")
    for lang in ("en", "ja"):
        table = {label: (label if lang == "en" else JA.get(label, label)) for label in labels}
        write_plist(os.path.join(folder, "Resources", f"{lang}.lproj", "UI.strings"), table)
        if "strings" in pane:
            write_plist(os.path.join(folder, "Resources", f"{lang}.lproj", "Localizable.strings"),
                        {k: v[0 if lang == "en" else 1] for k, v in pane["strings"].items()})


def is_name(label):
    """Sizes, numbers and format names read the same in Japanese."""
    return (label in {s for s in CHANGE_SIZES} or label[:1].isdigit() or label.startswith(("A4 (", "A3 (", "SRA3",
            "Letter", "Legal", "Tabloid", "Tray ", "TIFF", "PDF", "sRGB", "RGB", "Courier", "Adobe"))
            or label in {"None", "1", "2", "3", "4", "5"})


def main():
    used_children = set()
    for pane in PANES:
        write_pane(pane, used_children)
    main_panel = {key: CONTROLS[key] for key in MAIN_KEYS + TRAY_KEYS + sorted(used_children)}
    resources = os.path.join(ROOT, "product", "plugin", "Resources")
    write_plist(os.path.join(resources, "MainPanel.plist"), main_panel)
    write_plist(os.path.join(resources, "KZ-Press_PanesTree.plist"), PANES_TREE)


if __name__ == "__main__":
    main()
