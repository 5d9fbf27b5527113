#!/usr/bin/env python3
"""Makes nad27_state_plane.txt: the NGS l176 State Plane 1927 points of every
Transverse Mercator and Lambert zone (PROJ's +init=nad27 zone file says which),
with the zone's constants from that file, l176's grid values and PROJ's
(proj +units=us-ft +init=nad27:ZONE -f %.6f, as the shared reference table holds
them).  Run from this folder at development time:

    python3 make_nad27_references.py /work/shared/reference/l176_nad27.tsv /usr/share/proj/nad27

Michigan's zones (2111 to 2113) are left out: their 1927 grids lie on an
enlarged Clarke 1866 ellipsoid that the fixed NAD 27 constants do not describe.
American Samoa (5300) is left out: it has one standard parallel.
"""
import csv
import re
import sys

US_FEET_PER_METER = 3937 / 1200


def degrees(text):
    m = re.fullmatch(r"(-?)(\d+(?:\.\d+)?)(?:d(\d+(?:\.\d+)?)?(?:'(\d+(?:\.\d+)?))?)?", text)
    if not m:
        raise ValueError(text)
    sign = -1 if m.group(1) else 1
    return sign * (float(m.group(2)) + float(m.group(3) or 0) / 60 + float(m.group(4) or 0) / 3600)


def zones(path):
    found = {}
    text = open(path).read()
    for number, body in re.findall(r"<(\d+)>\s*(.*?)<>", text, re.S):
        params = dict(re.findall(r"(\w+)=(\S+)", body))
        found[int(number)] = params
    return found


def main(l176_path, init_path):
    defs = zones(init_path)
    print("# NGS l176 State Plane 1927 points (U.S. survey feet) of the Transverse Mercator and")
    print("# Lambert zones, with each zone's constants from PROJ's nad27 zone file.  Made by")
    print("#   python3 make_nad27_references.py l176_nad27.tsv /usr/share/proj/nad27")
    print("# (see that script); proj_* are PROJ 9.1.1's proj +units=us-ft +init=nad27:ZONE -f %.6f.")
    print("# Angles in degrees, east and north positive; false easting and northing in U.S. survey feet.")
    print("# zone kind lat0 lon0 k0 lat1 lat2 fe_ft fn_ft lon lat e_l176 n_l176 e_proj n_proj")
    with open(l176_path) as f:
        for row in csv.DictReader(f, delimiter="\t"):
            zone = int(row["zone"])
            p = defs[zone]
            if p["proj"] not in ("tmerc", "lcc") or 2111 <= zone <= 2113 or zone == 5300:
                continue
            kind = "alaska" if 5002 <= zone <= 5009 else p["proj"]
            fe = float(p["x_0"]) * US_FEET_PER_METER
            fn = float(p["y_0"]) * US_FEET_PER_METER
            print(zone, kind, "%.12f" % degrees(p["lat_0"]), "%.12f" % degrees(p["lon_0"]),
                  p.get("k", "1").lstrip("+") if p["proj"] == "tmerc" else "0",
                  "%.12f" % degrees(p.get("lat_1", "0")), "%.12f" % degrees(p.get("lat_2", "0")),
                  "%.6f" % fe, "%.6f" % fn, row["lon_deg"], row["lat_deg"],
                  row["easting_usft"], row["northing_usft"],
                  row["proj_easting_6dp"], row["proj_northing_6dp"])


main(*sys.argv[1:])
