# The fonts the tests' pictures were made with, and nothing else. A test that draws runs under a
# fontconfig file of its own (FONTCONFIG_FILE) over a folder that links exactly these files, so
# that the fonts a desktop has installed cannot change a picture; the program itself keeps using
# the user's fonts. Liberation 1 is kept beside this file: newer releases have only Liberation 2,
# whose glyphs differ. DejaVu (the light face of the splash's notice among them) and the symbol
# face are the same files in every release, from fonts-dejavu-core, fonts-dejavu-extra and
# fonts-urw-base35.
set(NUMIRA_TEST_FONT_FILES
  ${CMAKE_CURRENT_LIST_DIR}/LiberationSans-Regular.ttf
  ${CMAKE_CURRENT_LIST_DIR}/LiberationSans-Bold.ttf
  ${CMAKE_CURRENT_LIST_DIR}/LiberationSans-Italic.ttf
  ${CMAKE_CURRENT_LIST_DIR}/LiberationSans-BoldItalic.ttf
  ${CMAKE_CURRENT_LIST_DIR}/LiberationMono-Regular.ttf
  ${CMAKE_CURRENT_LIST_DIR}/LiberationMono-Bold.ttf
  ${CMAKE_CURRENT_LIST_DIR}/LiberationMono-Italic.ttf
  ${CMAKE_CURRENT_LIST_DIR}/LiberationMono-BoldItalic.ttf
  ${CMAKE_CURRENT_LIST_DIR}/LiberationSerif-Regular.ttf
  ${CMAKE_CURRENT_LIST_DIR}/LiberationSerif-Bold.ttf
  ${CMAKE_CURRENT_LIST_DIR}/LiberationSerif-Italic.ttf
  ${CMAKE_CURRENT_LIST_DIR}/LiberationSerif-BoldItalic.ttf
  /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
  /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
  /usr/share/fonts/truetype/dejavu/DejaVuSans-Oblique.ttf
  /usr/share/fonts/truetype/dejavu/DejaVuSans-BoldOblique.ttf
  /usr/share/fonts/truetype/dejavu/DejaVuSans-ExtraLight.ttf
  /usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf
  /usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf
  /usr/share/fonts/truetype/dejavu/DejaVuSansMono-Oblique.ttf
  /usr/share/fonts/truetype/dejavu/DejaVuSansMono-BoldOblique.ttf
  /usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf
  /usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf
  /usr/share/fonts/truetype/dejavu/DejaVuSerif-Italic.ttf
  /usr/share/fonts/truetype/dejavu/DejaVuSerif-BoldItalic.ttf
  /usr/share/fonts/opentype/urw-base35/StandardSymbolsPS.otf)

set(NUMIRA_TEST_FONT_DIR ${CMAKE_BINARY_DIR}/test-fonts)
set(NUMIRA_TEST_FONT_FILES_DIR ${NUMIRA_TEST_FONT_DIR}/files)
set(NUMIRA_TEST_FONT_CACHE_DIR ${NUMIRA_TEST_FONT_DIR}/cache)
# Links, not copies: a file missing from the system leaves a dangling link that the check below
# names, instead of a folder that silently lacks a face.
file(REMOVE_RECURSE ${NUMIRA_TEST_FONT_FILES_DIR})
file(MAKE_DIRECTORY ${NUMIRA_TEST_FONT_FILES_DIR})
foreach(font ${NUMIRA_TEST_FONT_FILES})
  get_filename_component(name ${font} NAME)
  file(CREATE_LINK ${font} ${NUMIRA_TEST_FONT_FILES_DIR}/${name} SYMBOLIC)
endforeach()
configure_file(${CMAKE_CURRENT_LIST_DIR}/fonts.conf.in ${NUMIRA_TEST_FONT_DIR}/fonts.conf @ONLY)

# Every test that draws requires this one: it fails, naming the file, when a font is missing or
# a face the program asks for is served by another file, and the drawing tests are then not run.
add_test(NAME test_fonts
  COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/check_fonts.sh ${NUMIRA_TEST_FONT_FILES_DIR})
set_tests_properties(test_fonts PROPERTIES LABELS unit FIXTURES_SETUP test_fonts TIMEOUT 60
  ENVIRONMENT "FONTCONFIG_FILE=${NUMIRA_TEST_FONT_DIR}/fonts.conf")

# The properties of a test that draws or compares pixels.
set(NUMIRA_PINNED_FONTS
  ENVIRONMENT_MODIFICATION "FONTCONFIG_FILE=set:${NUMIRA_TEST_FONT_DIR}/fonts.conf"
  FIXTURES_REQUIRED test_fonts)
