#!/usr/bin/env python3
"""Makes the coordinate-system database and the launch files of the program folder.

    python3 tools/make_program_data.py [PROJ_DATA_FOLDER]

Writes data/program/zones.ini, datums.ini, ellipsoids.ini and RKDFiles/*.rkd as
Windows-1252 text with CR LF line ends.  The State Plane zone constants come from
the "nad83" and "nad27" parameter files of Debian's proj-data package (default
folder /usr/share/proj), which list every zone of the State Plane Coordinate
Systems of 1983 and 1927 as the National Geodetic Survey defined them.  The files
it writes are committed; neither the build nor the tests run this script.

Standard library only.
"""

import os
import re
import sys
from decimal import Decimal, ROUND_HALF_UP, getcontext

getcontext().prec = 40

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "data", "program")

DEG = "\u00b0"  # the degree sign, byte 176 of Windows-1252

# U.S. survey foot = 1200/3937 m; international foot = 0.3048 m.
US_FOOT = Decimal(1200) / Decimal(3937)
INTERNATIONAL_FOOT = Decimal("0.3048")

METERS = "Meters"
US_FEET = "U.S. Survey Feet"
INTERNATIONAL_FEET = "International Feet"

TM = "Transverse Mercator"
LCC1 = "Lambert Conformal Conic - One Parallel"
LCC2 = "Lambert Conformal Conic - Two Parallels"
HOTINE = "Oblique Mercator - Hotine"
TM27 = "Transverse Mercator - NAD 27 Equations"
LCC27 = "Lambert Conformal Conic - NAD 27 Equations"

SPC83 = "SPC83 - State Plane NAD 83"
SPC27 = "SPC27 - State Plane NAD 27"
UTM83 = "UTM83 - UTM NAD 83"
UTM27 = "UTM27 - UTM NAD 27"

NAD27 = "NAD 27"
NAD83 = "NAD 83"
NAVD88 = "NAVD 88"
NGVD29 = "NGVD 29"

CLARKE_1866 = "Clarke 1866"
CLARKE_1866_MICHIGAN = "Clarke 1866 Michigan"
GRS_80 = "GRS 80"
WGS_84 = "WGS 84"


# ---------------------------------------------------------------------------
# Numbers and angles as the database stores them

def plain(value):
    """A Decimal as plain text without exponent or trailing zeros, "0." led."""
    text = format(value.normalize(), "f")
    if "." in text:
        text = text.rstrip("0").rstrip(".")
    return "0" if text in ("", "-0") else text


def meters_to(unit, meters, places="0.000001"):
    """A length given in meters, in `unit`, rounded to `places` of the unit."""
    factor = {METERS: Decimal(1), US_FEET: US_FOOT, INTERNATIONAL_FEET: INTERNATIONAL_FOOT}[unit]
    exact = Decimal(meters) / factor
    rounded = exact.quantize(Decimal(places), ROUND_HALF_UP)
    # Rounding may only remove what the metre value's own last digit left.
    if abs(rounded - exact) * factor > Decimal("0.0001"):
        raise ValueError("%s m is no round value in %s" % (meters, unit))
    return plain(rounded)


class Angle:
    """A sexagesimal angle held exactly: sign, degrees, minutes, seconds text."""

    def __init__(self, negative, degrees, minutes, seconds):
        self.negative = negative
        self.degrees = int(degrees)
        self.minutes = int(minutes)
        self.seconds = Decimal(seconds)

    @staticmethod
    def parse_proj(text):
        """PROJ's DMS form: -85d50, 30, -36d52'11.6315."""
        m = re.fullmatch(r"(-?)(\d+)(?:d(\d+)(?:'([\d.]+))?)?", text)
        if not m:
            raise ValueError("angle " + text)
        return Angle(m.group(1) == "-", m.group(2), m.group(3) or 0, m.group(4) or "0")

    def abs(self):
        return Angle(False, self.degrees, self.minutes, self.seconds)

    def value(self):
        v = self.degrees + self.minutes / 60 + float(self.seconds) / 3600
        return -v if self.negative else v

    def packed(self):
        """Packed "DDD.MMSSsssss" with 5 decimals of seconds."""
        seconds = self.seconds.quantize(Decimal("0.00001"), ROUND_HALF_UP)
        whole = int(seconds)
        fraction = int((seconds - whole) * 100000)
        text = "%d.%02d%02d%05d" % (self.degrees, self.minutes, whole, fraction)
        zero = self.degrees == 0 and self.minutes == 0 and seconds == 0
        return ("-" + text) if self.negative and not zero else text


def whole_degrees(degrees):
    return Angle(degrees < 0, abs(degrees), 0, 0)


# ---------------------------------------------------------------------------
# The proj-data parameter files

def read_proj_init(path):
    """zone number -> (comment name, parameter dict) of a PROJ +init file."""
    zones = {}
    comment = None
    current = None
    with open(path, encoding="ascii") as f:
        for line in f:
            line = line.strip()
            m = re.fullmatch(r"# (\d+): (.*): nad\d\d", line)
            if m:
                comment = m.group(2)
                continue
            m = re.match(r"<(\d+)>(.*)", line)
            if m:
                current = {}
                zones[int(m.group(1))] = (comment, current)
                line = m.group(2)
            if current is None or line.startswith("#"):
                continue
            for token in line.replace("<>", "").split():
                if "=" in token:
                    key, value = token.split("=", 1)
                    current[key] = value
            if "<>" in line:
                current = None
    return zones


# Zone names where the parameter file's comment does not give the usual form.
NAME_OVERRIDES = {
    2101: "Michigan East (Transverse Mercator)",
    2102: "Michigan Central (Transverse Mercator)",
    2103: "Michigan West (Transverse Mercator)",
    2111: "Michigan North",
    2112: "Michigan Central",
    2113: "Michigan South",
    5200: "Puerto Rico and Virgin Islands",
    5201: "Puerto Rico and Virgin Islands",
    5202: "Virgin Islands St. Croix",
}

ROMAN = {"i", "ii", "iii", "iv", "v", "vi", "vii"}


def zone_name(zone, comment):
    if zone in NAME_OVERRIDES:
        return NAME_OVERRIDES[zone]
    comment = comment.replace("---", "").strip()
    m = re.fullmatch(r"alaska zone no\. (\d+)", comment)
    if m:
        return "Alaska " + m.group(1)
    words = []
    for word in comment.split():
        words.append(word.upper() if word in ROMAN else word.capitalize())
    return " ".join(words)


# Zones of 1983 whose state defined the false origin in feet; NGS's metre values
# are these foot values converted (Colorado's to the 0.1 mm NGS publishes).
# Arizona and South Carolina: international feet; Colorado, Connecticut: U.S.
# survey feet.
STATE_FEET_1983 = {
    201: INTERNATIONAL_FEET, 202: INTERNATIONAL_FEET, 203: INTERNATIONAL_FEET,
    3900: INTERNATIONAL_FEET,
    501: US_FEET, 502: US_FEET, 503: US_FEET,
    600: US_FEET,
}

# Alaska zone 1 (Hotine): the false northing and easting at the natural origin
# of the oblique projection, as NGS defines the zone (NOAA Manual NOS NGS 5 for
# 1983: -5,000,000 m and 5,000,000 m; 1927 the same metres in U.S. survey feet).
# PROJ's files give them at the projection centre instead.
ALASKA_1_NATURAL_ORIGIN_M = ("-5000000", "5000000")

# Zones a 1927 equation family cannot compute: Michigan's Lambert zones were
# defined on the Clarke 1866 figure enlarged by 1.0000382 (the state's mean
# elevation, about 800 ft), and American Samoa is a one-parallel Lambert zone.
MICHIGAN_LAMBERT_1927 = {2111, 2112, 2113}

# Zones left out: Guam's 1927 zone is a polyconic projection, which no family of
# the program computes.
LEFT_OUT = {5400}


def vertical_datum_83(zone):
    # NAVD 88 covers the conterminous states and Alaska.
    return "" if zone // 100 in (51, 52, 53, 54) else NAVD88


def vertical_datum_27(zone):
    # NGVD 29 covers the conterminous states only.
    return "" if zone // 100 in (50, 51, 52, 53, 54) else NGVD29


def zone_record(system, code, description, full_name, datum, vertical, projection,
                latitude, longitude, unit, false_northing_m, false_easting_m,
                scale=None, northern=None, southern=None, azimuth=None,
                ellipsoid="", latitude_direction="N", longitude_direction="W",
                places="0.000001"):
    """One section: its name and its keys in the order a save writes them."""
    section = "%s~%s - %s" % (system, code, description)
    keys = [
        ("Full Name", full_name),
        ("Horizontal Datum", datum),
        ("Computational Ellipsoid", ellipsoid),
        ("Vertical Datum", vertical),
        ("Projection", projection),
        ("Show In", "1"),
        ("Show Out", "1"),
        ("Central Latitude", latitude.packed()),
        ("Central Longitude", longitude.packed()),
        ("False Northing", meters_to(unit, false_northing_m, places)),
        ("False Easting", meters_to(unit, false_easting_m, places)),
    ]
    if projection in (LCC2, LCC27):
        keys += [("Northern Parallel", northern.packed()),
                 ("Southern Parallel", southern.packed())]
    else:
        keys.append(("Scale Factor", scale))
    if projection == HOTINE:
        keys.append(("Azimuth", azimuth.packed()))
    keys += [
        ("Positive Latitude Direction", latitude_direction),
        ("Positive Longitude Direction", longitude_direction),
        ("Linear Units", unit),
    ]
    return section, keys


def scale_text(k):
    return ("0" + k) if k.startswith(".") else k


def state_plane(system, year, zones):
    records = []
    for zone in sorted(zones):
        if zone in LEFT_OUT:
            continue
        comment, p = zones[zone]
        name = zone_name(zone, comment)
        code = "%04d" % zone
        full_name = "%s, State Plane Coordinate System of %d" % (name, year)
        datum = NAD83 if year == 1983 else NAD27
        vertical = vertical_datum_83(zone) if year == 1983 else vertical_datum_27(zone)
        unit = (STATE_FEET_1983.get(zone, METERS)) if year == 1983 else US_FEET
        kind = p["proj"]
        fn, fe = p["y_0"], p["x_0"]
        latitude_direction = "N"
        ellipsoid = ""
        extra = {}
        if kind == "omerc":
            projection = HOTINE
            latitude = Angle.parse_proj(p["lat_0"])
            longitude = Angle.parse_proj(p["lonc"])
            fn, fe = ALASKA_1_NATURAL_ORIGIN_M
            extra = dict(scale=scale_text(p["k"]), azimuth=Angle.parse_proj(p["alpha"]))
        elif kind == "tmerc":
            projection = TM if year == 1983 else TM27
            latitude = Angle.parse_proj(p["lat_0"])
            longitude = Angle.parse_proj(p["lon_0"])
            extra = dict(scale=scale_text(p["k"]))
        elif kind == "lcc":
            latitude = Angle.parse_proj(p["lat_0"])
            longitude = Angle.parse_proj(p["lon_0"])
            first, second = Angle.parse_proj(p["lat_1"]), Angle.parse_proj(p["lat_2"])
            michigan = year == 1927 and zone in MICHIGAN_LAMBERT_1927
            if first.value() == second.value():
                # One standard parallel at the origin, scale 1 there.
                if first.value() != latitude.value():
                    raise ValueError("zone %d: one parallel away from the origin" % zone)
                projection = LCC1
                extra = dict(scale=scale_text(p.get("k_0", "1")))
            else:
                projection = LCC2 if year == 1983 or michigan else LCC27
                northern, southern = (first, second) if first.value() > second.value() else (second, first)
                extra = dict(northern=northern, southern=southern)
            if michigan:
                ellipsoid = CLARKE_1866_MICHIGAN
        else:
            raise ValueError("zone %d: projection %s" % (zone, kind))
        if latitude.negative:
            # A zone south of the equator counts its latitudes positive south.
            latitude_direction = "S"
            latitude = latitude.abs()
            for key in ("northern", "southern"):
                if key in extra:
                    raise ValueError("zone %d: southern two-parallel zone" % zone)
        if not longitude.negative:
            raise ValueError("zone %d: east longitude" % zone)
        records.append(zone_record(
            system, code, name, full_name, datum, vertical, projection, latitude,
            longitude.abs(), unit, fn, fe, ellipsoid=ellipsoid,
            latitude_direction=latitude_direction,
            places="0.01" if zone in STATE_FEET_1983 and year == 1983 else "0.000001",
            **extra))
    return records


def utm(system, datum, vertical):
    records = []
    for zone in range(1, 61):
        west = -180 + 6 * (zone - 1)
        east = west + 6
        middle = west + 3

        def edge(x):
            return "0" if x == 0 else "%d%s" % (abs(x), "W" if x < 0 else "E")

        description = "Zone %d (%s to %s)" % (zone, edge(west), edge(east))
        full_name = "Universal Transverse Mercator Zone %d North, %s" % (zone, datum)
        # The conterminous states lie in zones 10 to 19.
        vdatum = vertical if 10 <= zone <= 19 else ""
        if middle < 0:
            longitude, direction = whole_degrees(-middle), "W"
        else:
            longitude, direction = whole_degrees(middle), "E"
        records.append(zone_record(
            system, "%d" % zone, description, full_name, datum, vdatum, TM,
            whole_degrees(0), longitude, METERS, "0", "500000", scale="0.9996",
            longitude_direction=direction))
    return records


# ---------------------------------------------------------------------------
# Ellipsoids: each written as its defining pair and the two derived from it, in
# the platform's 15-digit general text, as the ellipsoid editor would store them.

def significant15(value):
    """A Decimal rounded to 15 significant digits, as plain text."""
    exponent = value.adjusted()
    return plain(value.quantize(Decimal(1).scaleb(exponent - 14), ROUND_HALF_UP))


def ellipsoid_from_a_inverse_f(full_name, a, inverse_f):
    a = Decimal(a)
    f = 1 / Decimal(inverse_f)
    b = a * (1 - f)
    e = (2 * f - f * f).sqrt()
    return full_name, significant15(a), significant15(b), significant15(f), significant15(e)


def ellipsoid_from_a_b(full_name, a, b):
    a, b = Decimal(a), Decimal(b)
    f = (a - b) / a
    e = (a * a - b * b).sqrt() / a
    return full_name, significant15(a), significant15(b), significant15(f), significant15(e)


# Michigan's 1927 Lambert zones: Clarke 1866 enlarged by 1.0000382 (NGS; the
# figure PROJ's nad27 file gives as a = 6378450.047 with Clarke 1866's e^2).
MICHIGAN_FACTOR = Decimal("1.0000382")

ELLIPSOIDS = [
    (CLARKE_1866, ellipsoid_from_a_b("Clarke 1866", "6378206.4", "6356583.8")),
    (GRS_80, ellipsoid_from_a_inverse_f("Geodetic Reference System 1980", "6378137",
                                        "298.257222101")),
    (WGS_84, ellipsoid_from_a_inverse_f("World Geodetic System 1984", "6378137",
                                        "298.257223563")),
    (CLARKE_1866_MICHIGAN, ellipsoid_from_a_b(
        "Clarke 1866 enlarged by 1.0000382, Michigan State Plane 1927 Lambert zones",
        Decimal("6378206.4") * MICHIGAN_FACTOR, Decimal("6356583.8") * MICHIGAN_FACTOR)),
]


# ---------------------------------------------------------------------------
# Datums and the transformations between them

# (region, qualifier) of the HPGN grids, in the order of the method list.
HPGN_REGIONS = [
    ("Alabama", ""), ("Arkansas", ""), ("Arizona", ""),
    ("California", " (Above 37%s Latitude)" % DEG), ("California", " (Below 37%s Latitude)" % DEG),
    ("Colorado", ""), ("Florida", ""), ("Georgia", ""), ("Guam", ""), ("Hawaii", ""),
    ("Idaho-Montana", " (East of 133%s Longitude)" % DEG),
    ("Idaho-Montana", " (West of 133%s Longitude)" % DEG),
    ("Iowa", ""), ("Illinois", ""), ("Indiana", ""), ("Kansas", ""), ("Kentucky", ""),
    ("Louisiana", ""), ("Maryland-Delaware", ""), ("Maine", ""), ("Michigan", ""),
    ("Minnesota", ""), ("Mississippi", ""), ("Missouri", ""), ("Nebraska", ""), ("Nevada", ""),
    ("New England", " (CT, MA, NH, RI, VT)"), ("New Jersey", ""), ("New Mexico", ""),
    ("New York", ""), ("North Carolina", ""), ("North Dakota", ""), ("Ohio", ""),
    ("Oklahoma", ""), ("Pennsylvania", ""), ("Puerto Rico-Virgin Islands", ""),
    ("Samoa (Eastern Islands)", ""), ("Samoa (Western Islands)", ""), ("South Carolina", ""),
    ("South Dakota", ""), ("Tennessee", ""),
    ("Texas", " (East of 100%s Longitude)" % DEG), ("Texas", " (West of 100%s Longitude)" % DEG),
    ("Utah", ""), ("Virginia", ""), ("Washington-Oregon", ""), ("West Virginia", ""),
    ("Zudazodoz", ""), ("Wyoming", ""),
]


def hpgn_datum(region, qualifier):
    return "%s HPGN%s" % (region, qualifier)


def hpgn_methods(region, qualifier):
    forward = "NADCON NAD 83 (1986) to %s HPGN%s" % (region, qualifier)
    back_datum = "(1996)" if region == "Alabama" else "(1986)"
    reverse = "NADCON %s HPGN to NAD 83 %s%s" % (region, back_datum, qualifier)
    return forward, reverse


HARN = "NAD 83 (HARN)"
CORS96 = "NAD 83 (CORS96)"
CORS96_ALASKA = "NAD 83 (CORS96) Alaska"
NSRS2007 = "NAD 83 (2007)"
NAD83_2011 = "NAD 83 (2011)"
WGS84_G1674 = "WGS 84 (G1674)"
# The frame KML coordinates are given in; the KML export's transformation reaches
# it from the NAD 83 realisations HTDP knows and from NAVD 88 heights.
EPSG_6326 = "EPSG::6326"

HTDP = "HTDP 3.2.3 NAD 83 (2007/2011/CORS) to WGS 84 (G1674)"


def geoid(model, to_navd):
    return "%s NAD 83 to NAVD 88" % model if to_navd else "%s NAVD 88 to NAD 83" % model


# The NAD 83 realisation each geoid model turns into NAVD 88 heights (NGS):
# GEOID99 the HARN era, GEOID03 NAD 83 (CORS96), GEOID06 NAD 83 (CORS96) in
# Alaska, GEOID09 NAD 83 (NSRS2007), GEOID12A NAD 83 (2011).
GEOID_DATUMS = [("GEOID99", HARN), ("GEOID03", CORS96), ("GEOID06", CORS96_ALASKA),
                ("GEOID09", NSRS2007), ("GEOID12A", NAD83_2011)]
# The datum transformations through a geoid model: the conversion knows them up to
# GEOID09 and refuses the GEOID12A methods, so no datum names one; GEOID12A
# serves geoid heights only.
GEOID_TRANSFORMATIONS = [(m, d) for m, d in GEOID_DATUMS if m != "GEOID12A"]


def datums():
    sections = []

    def datum(name, full_name, kind, ellipsoid, transformations, shown=True):
        keys = [("Full Name", full_name), ("Type", kind)]
        if kind != "Vertical":
            keys.append(("Ellipsoid", ellipsoid))
        show = "1" if shown else "0"
        keys += [("Show In", show), ("Show Out", show)]
        keys += transformations
        sections.append((name, keys))

    geoid_of = {d: m for m, d in GEOID_TRANSFORMATIONS}

    datum(NAD27, "North American Datum of 1927", "Horizontal", CLARKE_1866,
          [(NAD83, "NADCON NAD 27 to NAD 83")])
    datum(NAD83, "North American Datum of 1983 (1986)", "Horizontal", GRS_80,
          [(NAD27, "NADCON NAD 83 to NAD 27")] +
          [(hpgn_datum(r, q), hpgn_methods(r, q)[0]) for r, q in HPGN_REGIONS])
    datum(HARN, "NAD 83 (High Accuracy Reference Network)", "3D", GRS_80,
          [(NSRS2007, "GEOCON Beta NAD 83 (HARN) to NAD 83 (2007) - CONUS"),
           (NAVD88, geoid(geoid_of[HARN], True))])
    datum(CORS96, "NAD 83 (CORS96)", "3D", GRS_80,
          [(WGS84_G1674, HTDP), (NAVD88, geoid(geoid_of[CORS96], True)), (EPSG_6326, HTDP)])
    datum(CORS96_ALASKA, "NAD 83 (CORS96), Alaska", "3D", GRS_80,
          [(WGS84_G1674, HTDP), (NAVD88, geoid(geoid_of[CORS96_ALASKA], True)),
           (EPSG_6326, HTDP)])
    datum(NSRS2007, "NAD 83 (National Spatial Reference System 2007)", "3D", GRS_80,
          [(HARN, "GEOCON Beta NAD 83 (2007) to NAD 83 (HARN) - CONUS"),
           (NAD83_2011, "GEOCON11 Beta NAD 83 (2007) to NAD 83 (2011) - CONUS"),
           (WGS84_G1674, HTDP), (NAVD88, geoid(geoid_of[NSRS2007], True)), (EPSG_6326, HTDP)])
    datum(NAD83_2011, "NAD 83 (2011)", "3D", GRS_80,
          [(NSRS2007, "GEOCON11 Beta NAD 83 (2011) to NAD 83 (2007) - CONUS"),
           (WGS84_G1674, HTDP), (EPSG_6326, HTDP)])
    datum(WGS84_G1674, "World Geodetic System 1984 (G1674)", "3D", WGS_84, [])
    # Only the KML export names it: no pick list offers it.
    datum(EPSG_6326, "World Geodetic System 1984", "3D", WGS_84, [], shown=False)
    for region, qualifier in HPGN_REGIONS:
        name = hpgn_datum(region, qualifier)
        datum(name, "%s High Precision Geodetic Network%s" % (region, qualifier), "Horizontal",
              GRS_80, [(NAD83, hpgn_methods(region, qualifier)[1])])
    datum(NAVD88, "North American Vertical Datum of 1988", "Vertical", "",
          [(NGVD29, "VERTCON NAVD 88 to NGVD 29")] +
          [(d, geoid(m, False)) for m, d in GEOID_TRANSFORMATIONS] + [(EPSG_6326, HTDP)])
    datum(NGVD29, "National Geodetic Vertical Datum of 1929", "Vertical", "",
          [(NAVD88, "VERTCON NGVD 29 to NAVD 88")])
    return sections


# ---------------------------------------------------------------------------
# Launch files

KOVA_TYPES = [
    ("CTL", "KOVA Control Files (*.CTL)"),
    ("PAC", "KOVA Points and Chains Files (*.PAC)"),
    ("PRJ", "KOVA Project Files (*.PRJ)"),
    ("EDI", "KOVA Edited Project Files (*.EDI)"),
    ("CAL", "KOVA Calculated Files (*.CAL)"),
]
EXCHANGE_TYPES = [
    ("WSI", "Zudazodoz Summary Index Files (*.WSI)"),
    ("SRV", "CAiCE SRV Files (*.SRV)"),
]
# Read only; their stations are geographic.
NGS_TYPES = [
    ("NGS_TXT", "NGS Data Sheets (*.TXT)"),
    ("NGS_HTM", "NGS Data Sheets (*.HTM)"),
    ("NGS_DAT", "NGS Data Sheets (*.DAT)"),
]
# The types the file conversion writes; the reprojection writes them all.
CONVERT_FILE_OUTPUTS = {"CTL", "PAC", "WSI", "SRV"}
# Writers that take plane coordinates only: geographic data reach them through a
# reprojection.
PLANE_ONLY_OUTPUTS = {"WSI", "SRV"}
# The input and output type of a point the user types in and reads on screen.
MANUAL_ENTRY = "Coordinate Conversion Manual Entry"
KML_LABEL = "OGC/Google KML Version 2.2 (*.KML)"


# The user-defined ASCII type: its dialogs read from and write to every KOVA type.
ASCII_TYPE = ("ASCII", "User-Defined ASCII Files (*.*)")


def launch_files():
    files = []
    for source, source_label in KOVA_TYPES + EXCHANGE_TYPES + NGS_TYPES + [ASCII_TYPE]:
        geographic = any(source == ngs for ngs, _ in NGS_TYPES)
        for target, target_label in KOVA_TYPES + EXCHANGE_TYPES + [ASCII_TYPE]:
            if source == target == ASCII_TYPE[0]:
                continue
            if ((target in CONVERT_FILE_OUTPUTS or target == ASCII_TYPE[0]) and
                    not (geographic and target in PLANE_ONLY_OUTPUTS)):
                files.append(("%s_to_%s_Convert" % (source, target),
                              ["ConvertFile", "Convert File Format", source_label, target_label]))
            files.append(("%s_to_%s_Reproject" % (source, target),
                          ["MultiPoint", "Convert Coordinates", source_label, target_label]))
    # The filter engine rewrites tagged records and keeps the type; the empty
    # fifth line leaves the .TRN file to the user, who picks or writes one.
    for source, source_label in KOVA_TYPES:
        files.append(("%s_Replace" % source,
                      ["Replace", "Translate Records", source_label, source_label, ""]))
    # Every readable type exports to KML through the options dialog.
    for source, source_label in KOVA_TYPES + EXCHANGE_TYPES + NGS_TYPES + [ASCII_TYPE]:
        files.append(("%s_to_KML_Convert" % source,
                      ["ConvertFile", "Convert File Format", source_label, KML_LABEL]))
    files.append(("SinglePoint", ["SinglePoint", "Convert a Single Point", MANUAL_ENTRY,
                                  MANUAL_ENTRY]))
    files += [
        ("ALI_to_FLA_CHN2GDM", ["CHN2GDM.EXE", "Convert Alignment to Geodimeter Alignment",
                                "KOVA Alignment Files (*.ALI)",
                                "Geodimeter Alignment Files (*.FLA)"]),
        ("PI_to_PCPT_VTX2ARC", ["VTX2ARC.EXE", "Convert PI Alignment to PC/PT Alignment",
                                "KOVA PI Alignment Files (*.ALI)",
                                "KOVA PC/PT Alignment Files (*.ALI)"]),
        ("PCPT_to_PI_ARC2VTX", ["ARC2VTX.EXE", "Convert PC/PT Alignment to PI Alignment",
                                "KOVA PC/PT Alignment Files (*.ALI)",
                                "KOVA PI Alignment Files (*.ALI)"]),
        ("CTL_to_ARE_PTS2GDM", ["PTS2GDM.EXE", "Convert Points to Geodimeter Area",
                                "KOVA Control Files (*.CTL)", "Geodimeter Area Files (*.ARE)"]),
        ("CAL_to_ARE_PTS2GDM", ["PTS2GDM.EXE", "Convert Points to Geodimeter Area",
                                "KOVA Calculated Files (*.CAL)", "Geodimeter Area Files (*.ARE)"]),
    ]
    return files


# ---------------------------------------------------------------------------
# Writing

def write_lines(path, lines):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    data = "".join(line + "\r\n" for line in lines).encode("cp1252")
    with open(path, "wb") as f:
        f.write(data)


def ini_lines(sections):
    lines = []
    for name, keys in sections:
        if lines:
            lines.append("")
        lines.append("[%s]" % name)
        lines += ["%s=%s" % (k, v) for k, v in keys]
    return lines


def main():
    proj_data = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/proj"
    nad83 = read_proj_init(os.path.join(proj_data, "nad83"))
    nad27 = read_proj_init(os.path.join(proj_data, "nad27"))

    zones = (state_plane(SPC83, 1983, nad83) + state_plane(SPC27, 1927, nad27)
             + utm(UTM83, NAD83, NAVD88) + utm(UTM27, NAD27, NGVD29))
    write_lines(os.path.join(OUT, "zones.ini"), ini_lines(zones))
    write_lines(os.path.join(OUT, "datums.ini"), ini_lines(datums()))
    write_lines(os.path.join(OUT, "ellipsoids.ini"), ini_lines(
        [(name, [("Full Name", full), ("Semimajor Axis", a), ("Semiminor Axis", b),
                 ("Flattening", f), ("Eccentricity", e), ("Show", "1")])
         for name, (full, a, b, f, e) in ELLIPSOIDS]))

    rkd = os.path.join(OUT, "RKDFiles")
    os.makedirs(rkd, exist_ok=True)
    for old in os.listdir(rkd):
        if old.lower().endswith(".rkd"):
            os.remove(os.path.join(rkd, old))
    for name, lines in launch_files():
        write_lines(os.path.join(rkd, name + ".rkd"), lines)

    counts = {}
    for section, _ in zones:
        system = section.split("~")[0]
        counts[system] = counts.get(system, 0) + 1
    for system, count in counts.items():
        print("%-28s %3d zones" % (system, count))


if __name__ == "__main__":
    main()
