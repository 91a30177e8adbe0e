"""Where the game draws things in the 800x600 window. The pictures leave
room for them and put panels, wells and labels behind them. The game's own
values are in src/support/layout.h; the media test holds the two together."""

WINDOW = (800, 600)

BOARD_CELLS = 12
CELL = 40
CELL_STEP = 42
BOARD_X, BOARD_Y = 89, 51


def cell_box(col, row):
    x = BOARD_X + CELL_STEP * col
    y = BOARD_Y + CELL_STEP * row
    return (x, y, x + CELL, y + CELL)


BOARD_BOX = (BOARD_X, BOARD_Y, BOARD_X + CELL_STEP * (BOARD_CELLS - 1) + CELL,
             BOARD_Y + CELL_STEP * (BOARD_CELLS - 1) + CELL)

# Sidebar counters: three digits of 32 px.
COUNTER_W, COUNTER_H = 96, 32
COUNTER_X = 648
COUNTER_YS = {"Level": 75, "Moves": 215, "Lives": 355}
QUIT_BOX = (651, 531, 740, 570)

# Menu strips over the intro picture.
MENU_X, MENU_Y = 271, 259
MENU_W, MENU_ITEM_H = 258, 50
MENU_ITEMS = ["New game", "Options", "Instructions", "Credits", "Exit"]

# Options page: its lines of arrows with a counter between them, each with a
# label and a hint, one every OPTION_LINE_PITCH from the first (its arrows'
# top), in the order of the game's settings table.
OPTION_LINES = [("Start level", "where to begin"), ("Lives", "per game")]
OPTION_LINE_TOP, OPTION_LINE_PITCH = 239, 100
OPTION_ROWS = {name: OPTION_LINE_TOP + OPTION_LINE_PITCH * n for n, (name, _) in enumerate(OPTION_LINES)}
ARROW = 64
ARROW_LEFT_X, ARROW_RIGHT_X = 330, 460
OPTION_COUNTER_X = 375
OPTION_COUNTER_DY = 11                              # counter top below arrow top
SWITCH_BOX = (384, 445, 448, 509)
BACK_BOX = (626, 546, 780, 586)

# Quit question and level banner.
ASK_AT = (278, 236)
ASK_SIZE = (244, 110)
YES_AT, YES_SIZE = (290, 300), (100, 32)
NO_AT, NO_SIZE = (420, 300), (80, 32)
BANNER_AT = (144, 236)
BANNER_SIZE = (512, 128)
