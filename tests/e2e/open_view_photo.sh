# Open a photo through the real dialog, see it fitted, mirror it, zoom, view 1:1, pan, close.
source "$(dirname "$0")/lib.sh"

# A 1600x1000 photo in four coloured quarters.
photo="$E2E_TMP/quarters.png"
convert -size 800x500 xc:'rgb(255,0,0)' xc:'rgb(0,0,255)' +append \
        \( -size 800x500 xc:'rgb(0,255,0)' xc:'rgb(255,255,0)' +append \) -append "$photo"
RED=255,0,0 BLUE=0,0,255 GREEN=0,255,0 YELLOW=255,255,0

start_editor
background=$(panel_pixel 200 150)

open_photo "$photo"

# Fitted: zoom 847/1600, centred vertically (the photo starts about 36 pixels down).
near "$(panel_pixel 200 150)" "$RED" || fail "top-left quarter not shown: $(panel_pixel 200 150)"
near "$(panel_pixel 600 150)" "$BLUE" || fail "top-right quarter not shown"
near "$(panel_pixel 200 450)" "$GREEN" || fail "bottom-left quarter not shown"
near "$(panel_pixel 200 20)" "$background" 12 || fail "photo not centred vertically"

editor_click 106 410 # slot 3: mirror
near "$(panel_pixel 200 150)" "$BLUE" || fail "mirror did not swap the halves"
editor_click 106 410
near "$(panel_pixel 200 150)" "$RED" || fail "mirroring twice did not restore"

editor_click 36 638 # ZOOM tool, then drag down by 50: zoom + 0.2 fills the panel's height
panel_drag 400 200 400 250
near "$(panel_pixel 200 20)" "$RED" || fail "zoom drag did not zoom in: $(panel_pixel 200 20)"

editor_click $((158 + 13)) $((150 + 13)) # 1:1
near "$(panel_pixel 200 150)" "$RED" || fail "1:1 view wrong"
editor_click 106 638 # MOVE tool: drag far up-left shows the bottom-right quarter
panel_drag 700 500 100 100
panel_drag 700 500 100 100
near "$(panel_pixel 200 150)" "$YELLOW" || fail "pan did not move to the bottom right: $(panel_pixel 200 150)"

editor_click 106 466 # slot 5: close, the mirrored photo not kept
discard_changes
near "$(panel_pixel 200 150)" "$background" 12 || fail "closing left the photo on the panel"

quit_app
echo ok
