# Any back-office report as a table: the column captions are the variables c1 to c6, the rows
# the data set Rows with the fields p1 to p6; Itog1 and Itog2 are the totals under the table.
page a4
font "DejaVu Sans" size=9

band title
  row size=8
  cell w=50% "[Name_Firm]"
  cell w=50% right "[Name_Zavd]"
  text bold size=13 "[Zakr]"
  text "[DatZ]"
  space 3

band header
  row bold
  cell w=6% "[Nk_np]"
  cell w=24% "[c1]"
  cell w=14% "[c2]"
  cell w=14% right "[c3]"
  cell w=14% right "[c4]"
  cell w=14% right "[c5]"
  cell w=14% right "[c6]"
  line

band data Rows
  row
  cell w=6% "[Rows.#]"
  cell w=24% "[Rows.p1]"
  cell w=14% "[Rows.p2]"
  cell w=14% right "[Rows.p3]"
  cell w=14% right "[Rows.p4]"
  cell w=14% right "[Rows.p5]"
  cell w=14% right "[Rows.p6]"

band footer
  line
  text bold "[Itog1]"
  text bold "[Itog2]"
