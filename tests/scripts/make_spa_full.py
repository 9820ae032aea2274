"""Writes spa_full.txt: home -> spa, then every shelf tool dragged over the area it works on.
Run with Debian python3 from this folder: python3 make_spa_full.py > spa_full.txt"""
import sys
L=[]
def o(s): L.append(s)
SHELF_Y=755
SLOT={1:160,2:480}
def use(slot, path, off, hold=0.0, note=""):
    tx,ty=SLOT[slot],SHELF_Y
    o(f"# {note}")
    o(f"down {tx} {ty}"); o("frames 1")
    o(f"move {tx} {ty-15}"); o("frames 1")
    o(f"move {tx} {ty-40}"); o("wait 0.35")
    for (x,y) in path:
        o(f"move {round(x-off[0])} {round(y-off[1])}"); o("frames 1")
    if hold: o(f"wait {hold}")
    x,y=path[-1]
    o(f"up {round(x-off[0])} {round(y-off[1])}")
    o("wait 1.0                       # the tool flies home before it can be taken again")
def line(a,b,n):
    return [(a[0]+(b[0]-a[0])*i/n, a[1]+(b[1]-a[1])*i/n) for i in range(n+1)]
def zigzag(x0,x1,y0,y1,rows,steps):
    pts=[]
    for r in range(rows):
        y=y0+(y1-y0)*r/max(rows-1,1)
        a,b=((x0,y),(x1,y)) if r%2==0 else ((x1,y),(x0,y))
        pts+=line(a,b,steps)
    return pts
def wiggle(x,y,n):
    return [(x+(i%2)*2, y+((i//2)%2)*2) for i in range(n)]
B="armatures.0.bones."
SPRAY=(50,-131); SHOWER=(-110,120); TUBE=(-108,-108); DRYER=(-124,-90); STICK=(-101.8,-101.8)
CENTRE=(0,-30); JAR=(0,-74); PERFUME=(0,-132)
def page(n):
    o(""); o(f"# ---- page {n}")
    o("drag 330 840 30 840 0.4"); o("wait 1.0")
def shot(n): o(f"shot {n}"); o(f"dump {n}")
o("# Generated: home -> spa, every tool of every shelf page over the area it works on.")
o("wait 2.3"); o("expect scene == HomeScene"); o("tap 320 510"); o("wait 0.6"); o("tap 320 875"); o("wait 5.5")
o("expect scene == Spa"); o("wait 2.2"); o("expect transition == false")
shot("p01_open")
hair=zigzag(110,530,110,300,4,30)
use(1,hair,SPRAY,note="shampoo over the untidy hair"); o("expect audio.effects contains \"sound/model/I like bubbles.mp3\""); shot("p01_shampoo")
use(2,zigzag(120,520,120,320,3,40)+zigzag(120,520,120,320,3,40),SHOWER,note="shower over the bubbles"); o("wait 1.0"); shot("p01_shower"); o("expect "+B+"mess_hair_1.opacity == 0"); o("expect "+B+"wet_hair_1.opacity == 255")
o("wait 4")
page(2); shot("p02")
use(1,hair,TUBE,note="conditioner"); shot("p02_cond"); o("expect "+B+"hair_cream.class == ScribbleArmatureNode")
use(2,hair+hair,SHOWER,note="rinse"); o("wait 1"); shot("p02_rinse")
page(3); shot("p03")
use(1,hair,DRYER,note="dryer"); o("wait 1.2"); shot("p03_dryer"); o("expect "+B+"dry_hair_1.opacity == 255"); o("expect "+B+"wet_hair_1.opacity == 0")
use(2,hair,STICK,note="comb"); o("wait 1"); shot("p03_comb"); o("expect "+B+"dry_hair_1.opacity == 0")
page(4); shot("p04"); o("expect "+B+"towel_on_hair.opacity == 255")
face=zigzag(140,500,200,600,8,30)
use(1,face+face+face,CENTRE,note="cleanser"); o("wait 1"); shot("p04_clean")
use(2,face,JAR,note="face cream"); shot("p04_cream")
page(5)
use(1,face,STICK,note="mask"); shot("p05_mask")
use(2,face+face,CENTRE,note="sponge"); o("wait 1"); shot("p05_sponge")
page(6)
for x,y in [(205,545),(440,538),(262,606),(392,610)]:
    use(1,wiggle(x,y,215),TUBE,note=f"pimple at {x} {y}")
o("wait 1"); shot("p06_pimples"); o("expect "+B+"pimple_1.opacity == 0"); o("expect "+B+"pimple_2.opacity == 0"); o("expect "+B+"pimple_3.opacity == 0"); o("expect "+B+"pimple_4.opacity == 0")
use(2,zigzag(190,460,530,620,8,40),TUBE,note="marks"); o("wait 1"); shot("p06_marks"); o("expect "+B+"pimple_marks_1.opacity == 0"); o("expect "+B+"pimple_marks_2.opacity == 0"); o("expect "+B+"pimple_marks_3.opacity == 0"); o("expect "+B+"pimple_marks_4.opacity == 0")
page(7)
use(1,face,STICK,note="roller"); use(2,face,SPRAY,note="mist"); shot("p07")
page(8)
use(1,line((180,450),(460,450),40),CENTRE,note="cucumbers"); o("wait 0.5"); shot("p08_cucumbers"); o("wait 3"); shot("p08_after"); o("expect "+B+"eye_mask_1.opacity == 0"); o("expect "+B+"eye_mask_2.opacity == 0")
use(2,zigzag(160,480,490,550,3,30),TUBE,note="eye cream"); shot("p08_eyecream")
page(9)
use(1,line((170,380),(470,380),40),STICK,note="brow brush")
use(2,line((170,382),(470,382),60),STICK,note="tweezers"); o("wait 0.3"); shot("p09_tweezers"); o("expect "+B+"brow_hair_1.opacity == 0"); o("expect "+B+"brow_hair_2.opacity == 0"); o("expect "+B+"brow_hair_3.opacity == 0"); o("expect "+B+"brow_hair_4.opacity == 0"); o("wait 1")
page(10)
use(1,face,PERFUME,note="perfume"); use(2,face,CENTRE,note="puff"); o("wait 2.5"); shot("p10"); o("expect node:public_btn_next.visible == true"); o("expect node:public_btn_next.opacity == 255")
o("tap 575 65"); o("wait 1.5"); shot("leave"); o("expect scene != Spa")
print("\n".join(L))
