#!/bin/sh
# Checks the tests' own fonts (under FONTCONFIG_FILE): every linked file is there, and each face
# the program asks for is served by the file its pictures were made with.
#   check_fonts.sh FILES_DIR
dir=${1:?usage: check_fonts.sh FILES_DIR}
status=0
for link in "$dir"/*; do
  if [ ! -e "$link" ]; then
    echo "test fonts: $(readlink "$link") is missing (install the package that has it)" >&2
    status=1
  fi
done
while IFS='|' read -r request expected; do
  served=$(fc-match -f '%{file}' "$request")
  if [ "$(basename "$served")" != "$expected" ]; then
    echo "test fonts: '$request' is served by '$served', not by $expected" >&2
    status=1
  fi
done <<'FACES'
Arial|LiberationSans-Regular.ttf
Arial:bold|LiberationSans-Bold.ttf
Arial:italic|LiberationSans-Italic.ttf
Courier New|LiberationMono-Regular.ttf
Times New Roman:bold|LiberationSerif-Bold.ttf
Liberation Sans|LiberationSans-Regular.ttf
Symbol|StandardSymbolsPS.otf
MS Sans Serif|DejaVuSans.ttf
MS Sans Serif:bold|DejaVuSans-Bold.ttf
Sans Serif|DejaVuSans.ttf
sans-serif|DejaVuSans.ttf
sans-serif:light|DejaVuSans-ExtraLight.ttf
sans-serif:italic|DejaVuSans-Oblique.ttf
serif|DejaVuSerif.ttf
monospace|DejaVuSansMono.ttf
monospace:bold|DejaVuSansMono-Bold.ttf
DejaVu Sans Mono|DejaVuSansMono.ttf
FACES
[ $status -eq 0 ] && echo "test fonts: $(ls "$dir" | wc -l) files, every face served as its pictures were made"
exit $status
