#!/usr/bin/env bash
# Makes the projection reference tables of this folder with independent
# implementations: GeographicLib's TransverseMercatorProj (exact transverse
# Mercator, no -s) and ConicProj, and PROJ's proj.  Run it from this folder with
# Debian's geographiclib-tools and proj-bin installed:
#   bash make_projection_references.sh
# Neither tool is needed to build or test the program; the tables are committed.
set -euo pipefail
export LC_ALL=C

GRS80_A=6378137
GRS80_F=1/298.257222101
CLARKE_A=6378206.4
CLARKE_F=$(awk 'BEGIN { printf "%.17g", (6378206.4 - 6356583.8) / 6378206.4 }')

# Exact transverse Mercator, central meridian 99 W, k0 0.9999, origin on the
# equator: latitudes 0 to 84 degrees, 0.5 to 5 degrees east and west of the
# central meridian.
tmerc() {  # name a f
  local name=$1 a=$2 f=$3
  for lat in $(seq 0 4 84); do
    for dlon in 0.5 1 1.5 2 2.5 3 3.5 4 4.5 5 -1 -2 -3 -4; do
      echo "$lat $(awk -v d="$dlon" 'BEGIN { printf "%.1f", -99 + d }')"
    done
  done | TransverseMercatorProj -l -99 -k 0.9999 -e "$a" "$f" -p 9 |
    paste -d' ' <(for lat in $(seq 0 4 84); do for dlon in 0.5 1 1.5 2 2.5 3 3.5 4 4.5 5 -1 -2 -3 -4; do
                    echo "$name $lat $dlon"; done; done) - 
}
{
  echo "# Exact transverse Mercator (GeographicLib TransverseMercatorProj, no -s), k0 = 0.9999,"
  echo "# central meridian 99 W, origin on the equator.  Made by make_projection_references.sh:"
  echo "#   TransverseMercatorProj -l -99 -k 0.9999 -e $GRS80_A $GRS80_F -p 9"
  echo "#   TransverseMercatorProj -l -99 -k 0.9999 -e $CLARKE_A $CLARKE_F -p 9"
  echo "# ellipsoid lat_deg dlon_deg(east+) x_m y_m gamma_deg k"
  tmerc GRS80 "$GRS80_A" "$GRS80_F"
  tmerc Clarke1866 "$CLARKE_A" "$CLARKE_F"
} > tmerc_exact.txt

# Lambert conformal conic, closed form (ConicProj).  ConicProj measures y from the
# latitude of least scale; each row gives y from the zone's grid origin instead,
# ConicProj's y of the row minus ConicProj's y of the origin.
lcc() {  # name a f phiN phiS phib lon0 k lat-list dlon-list
  local name=$1 a=$2 f=$3 phiN=$4 phiS=$5 phib=$6 lon0=$7 k=$8 lats=$9 dlons=${10}
  local origin
  origin=$(echo "$phib $lon0" | ConicProj -c "$phiS" "$phiN" -l "$lon0" -k "$k" -e "$a" "$f" -p 9 | awk '{ print $2 }')
  for lat in $lats; do
    for dlon in $dlons; do
      local lon
      lon=$(awk -v l="$lon0" -v d="$dlon" 'BEGIN { printf "%.6f", l + d }')
      echo "$lat $lon" | ConicProj -c "$phiS" "$phiN" -l "$lon0" -k "$k" -e "$a" "$f" -p 9 |
        awk -v n="$name" -v la="$lat" -v d="$dlon" -v o="$origin" '{ printf "%s %s %s %s %.9f %s %s\n", n, la, d, $1, $2 - o, $3, $4 }'
    done
  done
}
{
  echo "# Lambert conformal conic with two standard parallels (GeographicLib ConicProj, closed"
  echo "# form), y from the grid origin.  Made by make_projection_references.sh with"
  echo "#   ConicProj -c phiS phiN -l lon0 -k 1 -e a f -p 9"
  echo "# zone GRS80: phiN 44, phiS 36, origin 40 N 100 W, a $GRS80_A, f $GRS80_F"
  echo "# zone Clarke1866: phiN 42.683333333333, phiS 41.716666666667, origin 41 N 71.5 W, a $CLARKE_A, f $CLARKE_F"
  echo "# zone lat_deg dlon_deg(east+) x_m y_from_origin_m gamma_deg k"
  lcc GRS80 "$GRS80_A" "$GRS80_F" 44 36 40 -100 1 "$(seq 35 1 45)" "$(seq -5 1 5)"
  lcc Clarke1866 "$CLARKE_A" "$CLARKE_F" 42.683333333333333 41.716666666666667 41 -71.5 1 \
    "$(seq 36 1 46)" "$(seq -5 1 5)"
} > lcc_two_parallels_exact.txt

{
  echo "# Lambert conformal conic with one standard parallel 40 N and scale 0.9999 on it"
  echo "# (GeographicLib ConicProj, closed form), central meridian 100 W, y from (40 N, 100 W)."
  echo "# Made by make_projection_references.sh with"
  echo "#   ConicProj -c 40 40 -l -100 -k 0.9999 -e $GRS80_A $GRS80_F -p 9"
  echo "# ellipsoid lat_deg dlon_deg(east+) x_m y_from_origin_m gamma_deg k"
  lcc GRS80 "$GRS80_A" "$GRS80_F" 40 40 40 -100 0.9999 "$(seq 37 0.5 43)" "$(seq -4 1 4)"
} > lcc_one_parallel_exact.txt

# Hotine oblique Mercator in the shape of Alaska zone 1 (PROJ omerc measured from
# the natural origin: +no_uoff, with gamma equal to alpha).
OMERC="+proj=omerc +lat_0=57 +lonc=-133.6666666666667 +alpha=-36.86989764583333 +gamma=-36.86989764583333 +k=0.9999 +x_0=5000000 +y_0=-5000000 +no_uoff +ellps=GRS80"
{
  echo "# Hotine oblique Mercator, centre 57 N 133 40 W, azimuth -36.86989764583333, k 0.9999,"
  echo "# false easting 5000000, false northing -5000000, GRS 80.  Made by"
  echo "# make_projection_references.sh with PROJ $(proj 2>&1 | head -1 | awk '{ print $2 }' | tr -d ,):"
  echo "#   proj -f %.6f $OMERC"
  echo "#   proj -V $OMERC   (convergence and meridian scale, 8 decimals)"
  echo "# lat_deg lon_deg(east+) x_m y_m gamma_deg k"
  for lat in $(seq 54 1 60); do
    for lon in $(seq -140 2 -128); do
      xy=$(echo "$lon $lat" | proj -f %.6f $OMERC)
      verbose=$(echo "$lon $lat" | proj -V $OMERC)
      gamma=$(echo "$verbose" | awk -F'[][]' '/Convergence/ { print $2 }' | tr -d ' ')
      k=$(echo "$verbose" | awk '/Meridian scale/ { print $5 }')
      echo "$lat $lon $xy $gamma $k" | tr '\t' ' '
    done
  done
} > omerc_hotine_proj.txt
